// Layouts kept between runs and named custom layouts, over the main window started from the default
// library: the last layout written at close and read at the next start, damaged layouts, and custom
// layouts saved, listed, loaded and deleted through the menus.

#include "LayoutFilesFixture.h"
#include "mainwindow/state/LayoutRecords.h"
#include "mainwindow/widgets/layouts/MainLayouts.h"
#include "platform/FileKind.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kLayoutMessage = QStringLiteral(
    "Sorry, a layout operation has resulted in an error in Orrindel initialization.\nPlease click OK and "
    "then restart Orrindel.");

} // namespace

// --- the last layout

TEST_F(MainLayoutFiles, RestartBringsBackTheArrangementTheGuideAndThePlacementButNotTheResults)
{
    Unlock();
    // The commentaries go left of the whole Bible column, the books become a tab of the Bible panel.
    ASSERT_TRUE(Docking().DockPanel(FMain->aqDockingControlCommentaries, FMain->aqDockingControlBibles,
                                    TDockRegion::Left));
    ASSERT_TRUE(Docking().DockPanel(FMain->aqDockingControlBooks, FMain->aqDockingControlBibles,
                                    TDockRegion::Inside));
    FMain->setGeometry(QRect(40, 30, 700, 500));
    Settle();
    ASSERT_NE(OpenVerseList(QStringLiteral("First"), 1), nullptr);
    ASSERT_NE(OpenVerseList(QStringLiteral("Second"), 2), nullptr);
    FMain->LoadVerseGuide(FMain->KJVBible()->GetVerseNum(43, 3, 16), FMain->KJVBible()->GetVerseNum(43, 3, 16),
                          QStringLiteral("Verse Guide"), false);
    Settle();
    ASSERT_EQ(FMain->ResultsPanels.size(), 3);
    QString guideKey;
    for (TDockPanel* panel : FMain->ResultsPanels)
        if (FMain->FindVerseGuideTree(panel))
            guideKey = panel->Key();
    ASSERT_FALSE(guideKey.isEmpty());
    const QList<QRect> before = MainPanelRects();
    const QRect geometry = FMain->geometry();

    Restart();
    ASSERT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    // Read once: loading deletes the file.
    EXPECT_FALSE(QFileInfo::exists(LastLayoutFile()));
    // The stored rectangle has exclusive right and bottom edges.
    EXPECT_EQ(FMain->Prefs().ReadInteger(QStringLiteral("MainForm"), QStringLiteral("Right"), 0),
              geometry.x() + geometry.width());
    EXPECT_EQ(FMain->geometry(), geometry);
    EXPECT_EQ(MainPanelRects(), before);
    EXPECT_EQ(Docking().TabGroup(FMain->aqDockingControlBibles).size(), 2);
    // The verse lists' panels were stand-ins, freed after loading; the guide is made anew for the
    // last verse under its old key.
    TDockPanel* guidePanel = Docking().FindPanel(guideKey);
    ASSERT_NE(guidePanel, nullptr);
    auto* guide = static_cast<TLayoutGuideTree*>(FMain->FindVerseGuideTree(guidePanel));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->GuideVerse, Properties.LastBibleVerse);
    EXPECT_TRUE(guidePanel->Caption().startsWith(QStringLiteral("Verse Guide: ")));
    EXPECT_EQ(FMain->ResultsPanels.size(), 2);
    EXPECT_EQ(FMain->FrameVerseList(), nullptr);
    EXPECT_TRUE(KeysUnique());
    SaveScreenshot(*FMain, QStringLiteral("layout_restored_after_restart"));
}

namespace {

/// On which side of each other the four main panels lie (Bibles, Books, Commentaries, Results):
/// one line per pair, e.g. "0-3 above".
QStringList Sides(const QList<QRect>& Rects)
{
    QStringList sides;
    for (qsizetype i = 0; i < Rects.size(); ++i)
        for (qsizetype j = i + 1; j < Rects.size(); ++j) {
            const QRect& a = Rects[i];
            const QRect& b = Rects[j];
            // Side by side counts first: how high two columns' panels reach is not where they are.
            QString side = QStringLiteral("overlap");
            if (a.right() < b.left())
                side = QStringLiteral("left");
            else if (b.right() < a.left())
                side = QStringLiteral("right");
            else if (a.bottom() < b.top())
                side = QStringLiteral("above");
            else if (b.bottom() < a.top())
                side = QStringLiteral("below");
            sides << QStringLiteral("%1-%2 %3").arg(i).arg(j).arg(side);
        }
    return sides;
}

/// `Rects` lie where `Expected` do, each edge within `Tolerance` pixels.
void ExpectNear(const QList<QRect>& Rects, const QList<QRect>& Expected, int Tolerance)
{
    ASSERT_EQ(Rects.size(), Expected.size());
    for (qsizetype i = 0; i < Rects.size(); ++i) {
        const QRect& r = Rects[i];
        const QRect& e = Expected[i];
        EXPECT_TRUE(std::abs(r.left() - e.left()) <= Tolerance && std::abs(r.top() - e.top()) <= Tolerance &&
                    std::abs(r.right() - e.right()) <= Tolerance &&
                    std::abs(r.bottom() - e.bottom()) <= Tolerance)
            << "panel " << i << ": " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
            << ", expected " << e.x() << "," << e.y() << " " << e.width() << "x" << e.height();
    }
}

} // namespace

// The results panel, hidden when the window closed (locked layouts close the results first), comes back
// where it was when new results arrive after the next start, not beside the panel docked last; and
// F9-F12 hide and show each panel on the same side of the others, after the restart and after Alt+A.
TEST_F(MainLayoutFiles, APanelHiddenAtCloseComesBackInItsPlaceAndTheKeysPutEachBack)
{
    ASSERT_TRUE(Properties.LayoutLocked);
    ASSERT_EQ(Properties.LastSetLayout6, ltBibleLeft);
    ASSERT_NE(OpenVerseList(QStringLiteral("First"), 1), nullptr);
    Settle();
    const QList<QRect> before = MainPanelRects();
    for (const QRect& rect : before)
        ASSERT_FALSE(rect.isNull());

    Restart();
    ASSERT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    TDockPanel* results = FMain->aqDockingControlResults;
    EXPECT_FALSE(Docking().IsShowing(results));
    ASSERT_NE(OpenVerseList(QStringLiteral("Second"), 2), nullptr);
    Settle();
    EXPECT_TRUE(Docking().IsShowing(results));
    // Below the Bible across its column, the other column as it was.
    const QList<QRect> after = MainPanelRects();
    EXPECT_EQ(Sides(after), Sides(before));
    EXPECT_EQ(after[3].left(), before[3].left());
    EXPECT_EQ(after[3].right(), before[3].right());
    EXPECT_EQ(after[3].bottom(), before[3].bottom());
    ExpectNear(after.mid(1, 2), before.mid(1, 2), 0);
    SaveScreenshot(*FMain, QStringLiteral("layout_hidden_results_back_in_place"));

    QApplication::setActiveWindow(FMain.get());
    for (const bool restoreLayout : {false, true}) {
        SCOPED_TRACE(restoreLayout ? "after Alt+A" : "after the restart");
        if (restoreLayout) {
            QTest::keyClick(FMain.get(), Qt::Key_A, Qt::AltModifier);
            Settle();
            TIdleDispatcher::Instance().RunIdle();
            ExpectNear(MainPanelRects(), before, Docking().SplitterSize());
        }
        const QStringList sides = Sides(MainPanelRects());
        ASSERT_FALSE(sides.join(QString()).contains(QStringLiteral("overlap")));
        for (const Qt::Key key : {Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12}) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString());
            QTest::keyClick(FMain.get(), key);
            Settle();
            QTest::keyClick(FMain.get(), key);
            Settle();
            TIdleDispatcher::Instance().RunIdle();
            EXPECT_EQ(Sides(MainPanelRects()).join(QStringLiteral(", ")).toStdString(),
                      sides.join(QStringLiteral(", ")).toStdString());
        }
    }
}

// The results panel, closed with the locked layout at every close, comes back with the same place and
// size when new results arrive after each start, also when closed and reopened during a run: the Bible
// column is shared out as it was, not anew at every round.
TEST_F(MainLayoutFiles, TheResultsPanelKeepsItsSizeOverRestartsAndReopening)
{
    ASSERT_TRUE(Properties.LayoutLocked);
    ASSERT_NE(OpenVerseList(QStringLiteral("First"), 1), nullptr);
    Settle();
    const QList<QRect> before = MainPanelRects();
    ASSERT_FALSE(before[3].isNull());
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        Restart();
        ASSERT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
        ASSERT_NE(OpenVerseList(QStringLiteral("Again"), 2), nullptr);
        Settle();
        ExpectNear(MainPanelRects(), before, 1);
        Docking().HidePanel(FMain->aqDockingControlResults);
        Settle();
        ASSERT_NE(OpenVerseList(QStringLiteral("Reopened"), 3), nullptr);
        Settle();
        ExpectNear(MainPanelRects(), before, 1);
    }
    SaveScreenshot(*FMain, QStringLiteral("layout_results_size_kept_over_restarts"));
}

TEST_F(MainLayoutFiles, ClonesNeverOutliveARunAndLockedResultsAreClosed)
{
    ASSERT_TRUE(Properties.LayoutLocked);
    ASSERT_NE(OpenVerseList(QStringLiteral("First"), 1), nullptr);
    FMain->findChild<QAction*>(QStringLiteral("ActionCloneBiblePanel"))->trigger();
    ASSERT_EQ(FMain->ClonePanels.size(), 1);
    ASSERT_TRUE(FMain->close());
    const QString section = QStringLiteral("LastLayout");
    EXPECT_EQ(FMain->LayoutFiles().LayoutStore().ReadString(section, QStringLiteral("Panels"), QStringLiteral("?")),
              QString());
    EXPECT_EQ(FMain->LayoutFiles().LayoutStore().ReadString(section, QStringLiteral("PanelContents"),
                                                            QStringLiteral("?")),
              QString());
    FMain.reset();
    Settle();
    Start();
    EXPECT_TRUE(FMessages.isEmpty());
    EXPECT_TRUE(FMain->ClonePanels.isEmpty());
    EXPECT_TRUE(AnyPanelShowing());
}

TEST_F(MainLayoutFiles, SavedKeysThatAreTakenOrUnpairedAreSkipped)
{
    Unlock();
    FMain->LoadVerseGuide(1, 1, QStringLiteral("Verse Guide"), false);
    Settle();
    ASSERT_TRUE(FMain->close());
    const QString guideKey = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    const QString bibles = FMain->aqDockingControlBibles->Key();
    // A fixed panel's key, a key named twice, and a kind without a key (the lists are unequal).
    TSettingsStore& store = FMain->LayoutFiles().LayoutStore();
    store.WriteString(QStringLiteral("LastLayout"), QStringLiteral("Panels"),
                      QStringList{bibles, guideKey, guideKey}.join(QLatin1Char(',')));
    store.WriteString(QStringLiteral("LastLayout"), QStringLiteral("PanelContents"),
                      QStringLiteral("SearchResults,VerseGuide,VerseGuide,VerseGuide"));
    FMain.reset();
    Settle();
    Start();
    ASSERT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(KeysUnique());
    ASSERT_NE(Docking().FindPanel(guideKey), nullptr);
    EXPECT_NE(FMain->FindVerseGuideTree(Docking().FindPanel(guideKey)), nullptr);
    EXPECT_EQ(FMain->ResultsPanels.size(), 2);
    EXPECT_TRUE(Docking().IsShowing(FMain->aqDockingControlBibles));
}

TEST_F(MainLayoutFiles, WindowRectanglesThatDoNotFitTheScreenAreShrunkOntoIt)
{
    const QRect screen = FMain->screen()->availableGeometry();
    struct Case
    {
        const char* Name;
        int Left, Top, Right, Bottom;
    };
    const Case cases[] = {
        {"LargerThanTheScreen", -4000, -3000, 90000, 70000},
        {"Empty", 300, 200, 300, 200},
        {"Inverted", 900, 700, 100, 50},
        {"FarAway", 2000000000, 2000000000, 2000000100, 2000000100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(FMain->close());
        TSettingsStore& prefs = FMain->Prefs();
        prefs.WriteBool(QStringLiteral("MainForm"), QStringLiteral("Maximized"), false);
        prefs.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Left"), c.Left);
        prefs.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Top"), c.Top);
        prefs.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Right"), c.Right);
        prefs.WriteInteger(QStringLiteral("MainForm"), QStringLiteral("Bottom"), c.Bottom);
        FMain.reset();
        Settle();
        Start();
        ASSERT_TRUE(FMessages.isEmpty());
        // The platform may add a frame of a few pixels around the client area.
        const QRect g = FMain->geometry();
        EXPECT_TRUE(screen.contains(g.topLeft())) << g.x() << "," << g.y();
        EXPECT_LE(g.width(), screen.width());
        EXPECT_LE(g.height(), screen.height());
        EXPECT_GT(FMain->width(), 0);
        EXPECT_GT(FMain->height(), 0);
    }
}

// --- damaged layouts take the layout message; the start after uses preset 0

TEST_F(MainLayoutFiles, DamagedLastLayoutsShowTheLayoutMessageAndTheNextStartUsesPresetZero)
{
    const QByteArray valid = Docking().SaveToStream();
    ASSERT_GT(valid.size(), 40);
    Docking().HideAllPanels();
    const QByteArray nothingShown = Docking().SaveToStream();
    struct Case
    {
        const char* Name;
        std::function<void(const QString& File, TSettingsStore& Prefs, TSettingsStore& Layouts)> Damage;
    };
    const Case cases[] = {
        {"Garbage",
         [](const QString& f, TSettingsStore&, TSettingsStore&) {
             QFile out(f);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(QByteArray(3000, '\xA5'));
         }},
        {"Truncated",
         [&](const QString& f, TSettingsStore&, TSettingsStore&) {
             QFile out(f);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(valid.left(valid.size() / 2));
         }},
        {"Empty",
         [](const QString& f, TSettingsStore&, TSettingsStore&) {
             QFile out(f);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
         }},
        // A sparse file: 100 MB on paper, nothing on the disk, and never read whole.
        {"HundredMegabytes",
         [&](const QString& f, TSettingsStore&, TSettingsStore&) {
             QFile out(f);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(valid);
             ASSERT_TRUE(out.resize(100LL * 1024 * 1024));
         }},
        {"ShowsNoPanel",
         [&](const QString& f, TSettingsStore&, TSettingsStore&) {
             QFile out(f);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(nothingShown);
         }},
        {"WindowValueNoNumber",
         [&](const QString& f, TSettingsStore& prefs, TSettingsStore&) {
             QFile out(f);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(valid);
             prefs.WriteBool(QStringLiteral("MainForm"), QStringLiteral("Maximized"), false);
             prefs.WriteString(QStringLiteral("MainForm"), QStringLiteral("Left"), QStringLiteral("left"));
         }},
        // Each panel a browser view: 60 guides took the program to 4 GB.
        {"SixtyGuidePanels",
         [&](const QString& f, TSettingsStore&, TSettingsStore& layouts) {
             QFile out(f);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(valid);
             QStringList keys;
             QStringList kinds;
             for (int i = 0; i < 60; ++i) {
                 keys << QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(i, 8, 10, QLatin1Char('0'));
                 kinds << QStringLiteral("VerseGuide");
             }
             layouts.WriteString(QStringLiteral("LastLayout"), QStringLiteral("Panels"),
                                 keys.join(QLatin1Char(',')));
             layouts.WriteString(QStringLiteral("LastLayout"), QStringLiteral("PanelContents"),
                                 kinds.join(QLatin1Char(',')));
         }},
        {"PanelKeyNoGuid",
         [&](const QString& f, TSettingsStore&, TSettingsStore& layouts) {
             QFile out(f);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(valid);
             layouts.WriteString(QStringLiteral("LastLayout"), QStringLiteral("Panels"), QStringLiteral("{nonsense}"));
             layouts.WriteString(QStringLiteral("LastLayout"), QStringLiteral("PanelContents"),
                                 QStringLiteral("SearchResults"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Written over the settings of a window that is gone, as the next start finds them.
        FMain.reset();
        Settle();
        {
            TSettingsStore prefs(SettingsFolder + QStringLiteral("settings"));
            TSettingsStore layouts(CustomLayoutFileName());
            c.Damage(LastLayoutFile(), prefs, layouts);
        }
        Start();
        EXPECT_EQ(FMessages, QStringList{kLayoutMessage});
        EXPECT_TRUE(StartupAborted);
        EXPECT_LE(FMain->ResultsPanels.size(), kMaxLayoutPanels) << "no panel beyond the bound was made";
        EXPECT_FALSE(QFileInfo::exists(LastLayoutFile()));
        EXPECT_EQ(FMain->Prefs().ReadInteger(QStringLiteral("Layout"), QStringLiteral("LastSetLayout6"), -1), 0);
        FMain.reset();
        Settle();
        {
            // The damaged values stay behind for the start after, which must not stumble on them.
            TSettingsStore layouts(CustomLayoutFileName());
            layouts.EraseSection(QStringLiteral("LastLayout"));
            TSettingsStore prefs(SettingsFolder + QStringLiteral("settings"));
            prefs.EraseSection(QStringLiteral("MainForm"));
        }
        Start();
        ASSERT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Properties.LastSetLayout6, 0);
        // "Orrindel Classic": the results left of the Bible.
        const QRect results = Docking().PanelRect(FMain->aqDockingControlResults);
        const QRect bible = Docking().PanelRect(FMain->aqDockingControlBibles);
        EXPECT_FALSE(results.isNull());
        EXPECT_LT(results.left(), bible.left());
    }
}

// A folder at the last layout's name stopped every start: it could be read as no layout and removed as
// no damaged one. It is set aside, named in a message, and the layout is saved again at the close.
TEST_F(MainLayoutFiles, AFolderAtTheLastLayoutIsSetAsideAndTheStartGoesOn)
{
    FMain.reset();
    Settle();
    QFile::remove(LastLayoutFile());
    ASSERT_TRUE(QDir().mkpath(LastLayoutFile() + QStringLiteral("/inside")));
    Start();
    ASSERT_FALSE(StartupAborted);
    ASSERT_EQ(FMessages.size(), 1) << FMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(FMessages[0].contains(LastLayoutFile())) << FMessages[0].toStdString();
    EXPECT_TRUE(QFileInfo(LastLayoutFile() + QStringLiteral(".corrupt/inside")).isDir())
        << "kept, not deleted";
    EXPECT_TRUE(AnyPanelShowing());
    Restart();
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(StartupAborted);
    EXPECT_FALSE(QFileInfo::exists(LastLayoutFile()))
        << "written at the close, read and deleted at the start";
}

// A layout saved while more panels are open than a layout restores names only the first ones, so the
// next start does not refuse it.
TEST_F(MainLayoutFiles, ALayoutSavedWithMorePanelsThanTheBoundStillLoads)
{
    Unlock();
    Properties.ReuseVerseLists = false;
    for (int i = 0; i < kMaxLayoutPanels + 3; ++i)
        ASSERT_NE(OpenVerseList(QStringLiteral("List %1").arg(i), 1 + i % 20), nullptr);
    ASSERT_GT(FMain->ResultsPanels.size(), kMaxLayoutPanels);
    Restart();
    EXPECT_FALSE(StartupAborted);
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_LE(FMain->ResultsPanels.size(), kMaxLayoutPanels);
    EXPECT_TRUE(KeysUnique());
}

TEST_F(MainLayoutFiles, AKillWhileSavingLeavesTheOldFileWhole)
{
    Unlock();
    ASSERT_TRUE(FMain->close());
    const QByteArray saved = [&] {
        QFile in(LastLayoutFile());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    ASSERT_FALSE(saved.isEmpty());
    // Nothing but the finished file lies beside it: no half-written file takes its name.
    const QStringList names = QDir(SettingsFolder).entryList({QStringLiteral("LastLayout6*")}, QDir::Files);
    EXPECT_EQ(names, QStringList{QStringLiteral("LastLayout6")});
    // A start that is killed leaves no file; the next start applies the preset in force.
    StartAgainWithoutClosing();
    EXPECT_FALSE(QFileInfo::exists(LastLayoutFile()));
    StartAgainWithoutClosing();
    EXPECT_TRUE(FMessages.isEmpty());
    EXPECT_TRUE(AnyPanelShowing());
}

// --- the custom layouts' file

namespace {

/// Keeps the messages of the Qt message handler while it lives.
class TWarnings
{
public:
    TWarnings()
    {
        Lines().clear();
        FPrevious = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& Text) { Lines() << Text; });
    }
    ~TWarnings() { qInstallMessageHandler(FPrevious); }
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    QtMessageHandler FPrevious = nullptr;
};

} // namespace

// A named pipe or a link to /dev/zero at the custom layouts' file is left unread and named on standard
// error with what it is; the start goes on, and the file is still what it was after a layout is saved.
TEST_F(MainLayoutFiles, ACustomLayoutFileThatIsNoFileIsNamedAndLeftAlone)
{
    const QString file = CustomLayoutFileName();
    struct Case
    {
        const char* Name;
        std::function<void()> Make;
        QString Kind;
    };
    const Case cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0); },
         QStringLiteral("a named pipe (FIFO)")},
        {"a link to /dev/zero", [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file)); },
         QStringLiteral("a character device")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FMain.reset();
        Settle();
        QFile::remove(file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        c.Make();
        if (HasFatalFailure())
            return;
        TWarnings warnings;
        Start();
        ASSERT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
        const QStringList named = TWarnings::Lines().filter(file);
        ASSERT_EQ(named.size(), 1) << TWarnings::Lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(named.front().contains(c.Kind)) << named.front().toStdString();
        EXPECT_TRUE(AnyPanelShowing());
        Unlock();
        SaveCustomLayoutAs(QStringLiteral("Kept for the run"));
        EXPECT_EQ(CustomEntries(), QStringList{QStringLiteral("Kept for the run")});
        EXPECT_EQ(FileKindText(file), c.Kind) << "not replaced";
    }
}

// Saves of the custom layouts' file killed before their rename leave new files beside it: they go at
// the next start, as the last layout's do, unless they are young enough to be a save under way.
TEST_F(MainLayoutFiles, LeftoversOfKilledCustomLayoutSavesGoAtTheStart)
{
    FMain.reset();
    Settle();
    const QString folder = QFileInfo(CustomLayoutFileName()).absolutePath() + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString old = folder + QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    const QString young = folder + QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
    for (const QString& name : {old, young}) {
        QFile leftover(name);
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write("[LastLayout]\n");
        ASSERT_TRUE(leftover.flush());
        if (name == old)
            ASSERT_TRUE(leftover.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                             QFileDevice::FileModificationTime));
    }
    Start();
    ASSERT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(young));
}

// A damaged custom layouts' file (here 200 MB of nothing, and one with a binary line among its layouts)
// started without a word and was renamed ".corrupt" at the close, the user's layouts gone with it. It is
// named in a box at the start and set aside at once under the first free ".corrupt" name, which the box
// gives; the layouts that could be read stay, and the close writes a new file beside it.
TEST_F(MainLayoutFiles, ADamagedCustomLayoutFileIsNamedAndSetAsideAtTheStart)
{
    const QString file = CustomLayoutFileName();
    const QString native = QDir::toNativeSeparators(file);
    Unlock();
    SaveCustomLayoutAs(QStringLiteral("Mine"));
    ASSERT_TRUE(FMain->close());
    FMain.reset();
    Settle();

    // One binary line among the layouts; a file set aside before keeps its name.
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::Append));
    damaged.write("\x01\x02 not a line of ours\n");
    damaged.close();
    const qint64 damagedSize = QFileInfo(file).size();
    QFile earlier(file + QStringLiteral(".corrupt"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    Start();
    ASSERT_TRUE(FMain);
    EXPECT_EQ(FMessages,
              QStringList{QStringLiteral("The custom layout file %1 is damaged. It was set aside as "
                                         "%1.corrupt.1; the custom layouts that could be read "
                                         "from it are used.")
                              .arg(native)});
    EXPECT_EQ(QFileInfo(file + QStringLiteral(".corrupt.1")).size(), damagedSize);
    EXPECT_EQ(CustomEntries(), QStringList{QStringLiteral("Mine")});
    Restart();
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(CustomEntries(), QStringList{QStringLiteral("Mine")});

    // 200 MB (a sparse file: nothing of it is read) is named on standard error too.
    FMain.reset();
    Settle();
    ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), 200 * 1024 * 1024), 0);
    TWarnings warnings;
    Start();
    ASSERT_TRUE(FMain);
    EXPECT_EQ(FMessages,
              QStringList{
                  QStringLiteral("The custom layout file %1 is larger than 8 MB and is treated as damaged. "
                                 "It was set aside as %1.corrupt.2; no custom layout could be read from it.")
                      .arg(native)});
    EXPECT_EQ(TWarnings::Lines().filter(file).size(), 1) << TWarnings::Lines().join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo(file + QStringLiteral(".corrupt.2")).size(), 200 * 1024 * 1024);
    EXPECT_TRUE(CustomEntries().isEmpty());
    Restart();
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(QFileInfo(file).size(), 64 * 1024);
    EXPECT_EQ(QFileInfo(file + QStringLiteral(".corrupt.2")).size(), 200 * 1024 * 1024);
}

// --- custom layouts

// A title's "&" is its own: doubled in every caption, so no mnemonic eats it.
TEST_F(MainLayoutFiles, ALayoutTitleWithAnAmpersandShowsItInEveryCaption)
{
    Unlock();
    SaveCustomLayoutAs(QStringLiteral("R&D"));
    EXPECT_EQ(CustomEntries(), QStringList{QStringLiteral("R&&D")});
    FMain->LayoutFiles().UpdateActions();
    EXPECT_EQ(FMain->findChild<QAction*>(QStringLiteral("ActionRestoreLayout"))->text(),
              QStringLiteral("Restore Layout (R&&D)"));
}

TEST_F(MainLayoutFiles, CustomLayoutsAreListedByTitleLoadedWithTheirResultsAndDeleted)
{
    Unlock();
    SaveCustomLayoutAs(QStringLiteral("beta"));
    ASSERT_TRUE(Docking().DockPanel(FMain->aqDockingControlCommentaries, FMain->aqDockingControlBibles,
                                    TDockRegion::Left));
    TFrameVerseListView* first = OpenVerseList(QStringLiteral("First"), 1);
    TFrameVerseListView* second = OpenVerseList(QStringLiteral("Second"), 2);
    FMain->findChild<QAction*>(QStringLiteral("ActionCloneBiblePanel"))->trigger();
    ASSERT_EQ(FMain->ClonePanels.size(), 1);
    Settle();
    const QString cloneKey = FMain->ClonePanels.first()->Key();
    SaveCustomLayoutAs(QStringLiteral("Alpha"));
    SaveCustomLayoutAs(QStringLiteral("Gamma Study Layout With A Long Title"));
    EXPECT_EQ(CustomEntries(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"),
                                            QStringLiteral("Gamma Study Layout With A Long Title")}));
    EXPECT_EQ(Properties.LastSetLayout6, ltCustom);
    FMain->LayoutFiles().UpdateActions();
    EXPECT_EQ(FMain->findChild<QAction*>(QStringLiteral("ActionRestoreLayout"))->text(),
              QStringLiteral("Restore Layout (Gamma Study Layout ") + QChar(0x2026) + QLatin1Char(')'));
    const QList<QRect> alpha = MainPanelRects();

    // A preset moves everything; "Alpha" from the menu puts the panels, both lists and the clone back.
    FMain->ActionSetLayoutClassic->trigger();
    Settle();
    ASSERT_NE(MainPanelRects(), alpha);
    CustomEntry(FMain->SetLayoutMenu, QStringLiteral("Alpha"))->trigger();
    Settle();
    EXPECT_EQ(MainPanelRects(), alpha);
    EXPECT_EQ(FMain->ClonePanels.size(), 1);
    EXPECT_EQ(FMain->ClonePanels.first()->Key(), cloneKey);
    EXPECT_TRUE(Docking().IsInArrangement(FMain->ClonePanels.first()));
    QStringList lists;
    for (TDockPanel* panel : FMain->ResultsPanels)
        if (TFrameVerseListView* list = FMain->FindVerseList(panel)) {
            lists << panel->Caption();
            EXPECT_TRUE(list == first || list == second);
            EXPECT_TRUE(Docking().IsInArrangement(panel));
        }
    lists.sort();
    EXPECT_EQ(lists, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_TRUE(KeysUnique());
    // The window paints again on its next idle turn.
    EXPECT_TRUE(WaitUntil([this] { return FMain->updatesEnabled(); }, 5000));
    SaveScreenshot(*FMain, QStringLiteral("layout_custom_loaded"));

    // Choosing an existing title overwrites that layout under its ID.
    const QString alphaID = FMain->LayoutFiles().UserLayouts().front().ID;
    SaveCustomLayoutAs(QStringLiteral("Alpha"), true);
    EXPECT_EQ(FMain->LayoutFiles().UserLayouts().size(), 3u);
    EXPECT_EQ(FMain->LayoutFiles().UserLayouts().front().ID, alphaID);

    // Deleting the layout in force ("Alpha" now) falls back to "Bible on Left".
    TModalDriver driver;
    driver.ThenAnswer(QMessageBox::Yes);
    CustomEntry(Menu("DeleteCustomLayout1"), QStringLiteral("Alpha"))->trigger();
    EXPECT_EQ(driver.Messages, QStringList{QStringLiteral("Are you sure you wish to delete custom layout \"Alpha\"?")});
    EXPECT_EQ(CustomEntries(), (QStringList{QStringLiteral("beta"), QStringLiteral("Gamma Study Layout With A Long Title")}));
    EXPECT_EQ(CustomEntry(Menu("PopupMenuSetLayout"), QStringLiteral("Alpha")), nullptr);
    EXPECT_FALSE(FMain->LayoutFiles().LayoutStore().SectionExists(alphaID));
    EXPECT_EQ(Properties.LastSetLayout6, ltBibleLeft);
    FMain->LayoutFiles().UpdateActions();
    EXPECT_EQ(FMain->findChild<QAction*>(QStringLiteral("ActionRestoreLayout"))->text(),
              QStringLiteral("Restore Layout (Bible on Left)"));
}

TEST_F(MainLayoutFiles, CustomLayoutInForceComesBackAtTheNextStartAndADamagedOneIsReported)
{
    Unlock();
    ASSERT_TRUE(Docking().DockPanel(FMain->aqDockingControlCommentaries, FMain->aqDockingControlBibles,
                                    TDockRegion::Left));
    Settle();
    SaveCustomLayoutAs(QStringLiteral("Mine"));
    const QList<QRect> mine = MainPanelRects();
    const QString id = FMain->LayoutFiles().UserLayouts().front().ID;
    // Restore Layout (Alt+A) reloads it after a preset.
    FMain->ActionSetLayoutClassic->trigger();
    Properties.LastSetLayout6 = ltCustom;
    QAction* restore = FMain->findChild<QAction*>(QStringLiteral("ActionRestoreLayout"));
    EXPECT_EQ(restore->shortcut(), QKeySequence(QStringLiteral("Alt+A")));
    restore->trigger();
    Settle();
    EXPECT_EQ(MainPanelRects(), mine);

    // The layout type reaches the settings at a normal close. A preset applied in the next run
    // removes the last layout but is never stored when that run is killed: the start after applies
    // the custom layout in force.
    Restart();
    ASSERT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    FMain->ActionSetLayoutClassic->trigger();
    Settle();
    ASSERT_NE(MainPanelRects(), mine);
    StartAgainWithoutClosing();
    ASSERT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Properties.LastSetLayout6, ltCustom);
    EXPECT_EQ(MainPanelRects(), mine);

    // A damaged stream from the menu: the message, and the panels come back as a preset.
    FMain->LayoutFiles().LayoutStore().WriteBinary(id, QStringLiteral("DockingBin"), QByteArray("junk"));
    QStringList shown;
    FMain->LayoutFiles().ShowMessage = [&](const QString& Text) { shown << Text; };
    CustomEntry(FMain->SetLayoutMenu, QStringLiteral("Mine"))->trigger();
    Settle();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("The custom layout \"Mine\" cannot be applied.")));
    EXPECT_TRUE(Docking().IsShowing(FMain->aqDockingControlBibles));
}

TEST_F(MainLayoutFiles, TheTitleDialogRefusesAnEmptyTitleAndAsksBeforeOverwriting)
{
    TFormCustomLayoutManager dialog(FMain.get());
    QStringList messages;
    QStringList questions;
    bool answer = false;
    dialog.ShowMessage = [&](const QString& Text) { messages << Text; };
    dialog.Confirm = [&](const QString& Text) {
        questions << Text;
        return answer;
    };
    dialog.RzComboBoxTitle->addItems({QStringLiteral("Alpha"), QStringLiteral("beta")});
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Current Layout"));
    EXPECT_EQ(dialog.RzComboBoxTitle->lineEdit()->maxLength(), 40);
    dialog.RzComboBoxTitle->setEditText(QStringLiteral("   "));
    dialog.ButtonOK->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Please enter a title for the layout.")});
    EXPECT_TRUE(dialog.isVisible());

    dialog.RzComboBoxTitle->setCurrentIndex(1);
    dialog.ButtonOK->click();
    EXPECT_EQ(questions, QStringList{QStringLiteral(
                             "Saving the current layout will overwrite the existing saved layout. Proceed?")});
    EXPECT_TRUE(dialog.isVisible());
    SaveScreenshot(dialog, QStringLiteral("layout_title_dialog"));
    answer = true;
    dialog.ButtonOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedIndex(), 1);

    // A title typed anew (with blanks around it) needs no question and comes back trimmed.
    dialog.show();
    questions.clear();
    dialog.RzComboBoxTitle->setEditText(QStringLiteral("  New one "));
    dialog.ButtonOK->click();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(dialog.RzComboBoxTitle->currentText(), QStringLiteral("New one"));
    EXPECT_EQ(dialog.SelectedIndex(), -1);
}
