#pragma once

// The main window started from the default library for the layout cases: its results trees stand-ins
// that show a verse guide when asked, starts and restarts over the same settings, the layout lock,
// and custom layouts saved through the View menu's dialog.

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "fixtures/FakeMainWindows.h"
#include "mainwindow/widgets/layouts/CustomLayoutManager.h"
#include "mainwindow/widgets/layouts/MainLayoutFiles.h"
#include "platform/IdleDispatcher.h"
#include "platform/StartupFolders.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>

/// A results tree that shows a verse guide once it was asked for one.
class TLayoutGuideTree : public TFakeResultsTreeBase
{
public:
    bool Guide = false;
    int GuideVerse = 0;
    bool ShowingGuideTree() const override { return Guide; }
    void LoadVerseGuide(int First, int, const QString& Desc, bool) override
    {
        Guide = true;
        GuideVerse = First;
        SetDescription(Desc);
    }
};

class MainLayoutFiles : public TMainWindowFixture
{
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (IsSkipped())
            return;
        LinkLibrary();
        Start();
    }
    void Start()
    {
        ResetStartupFlags();
        FMessages.clear();
        TMainStartupEnvironment environment;
        environment.ResultsTreeFactory = []() -> TResultsTreeFrame* { return new TLayoutGuideTree(); };
        StartMain(environment);
        if (!FMain || StartupAborted)
            return;
        FMain->show();
        Settle();
        // The first idle turns place the panels.
        for (int i = 0; i < 2; ++i) {
            TIdleDispatcher::Instance().RunIdle();
            Settle();
        }
    }
    /// Closes the window as the user would and starts a new one over the same settings.
    void Restart()
    {
        ASSERT_TRUE(FMain->close());
        FMain.reset();
        Settle();
        Start();
    }
    /// Ends the window without its close handler (as a kill would) and starts again.
    void StartAgainWithoutClosing()
    {
        FMain.reset();
        Settle();
        Start();
    }
    TDockingManager& Docking() const { return FMain->Docking(); }
    QString LastLayoutFile() const { return SettingsFolder + QStringLiteral("LastLayout6"); }
    void Unlock()
    {
        Properties.WarnLayoutCustom = false;
        if (Properties.LayoutLocked)
            FMain->findChild<QAction*>(QStringLiteral("ActionLayoutCustom"))->trigger();
        ASSERT_FALSE(Properties.LayoutLocked);
    }
    /// The four main panels' rectangles (null for a panel not showing).
    QList<QRect> MainPanelRects() const
    {
        QList<QRect> rects;
        for (TDockPanel* panel : {FMain->aqDockingControlBibles, FMain->aqDockingControlBooks,
                                  FMain->aqDockingControlCommentaries, FMain->aqDockingControlResults})
            rects << Docking().PanelRect(panel);
        return rects;
    }
    bool AnyPanelShowing() const
    {
        const QList<TDockPanel*>& controls = Docking().Controls();
        return std::any_of(controls.begin(), controls.end(),
                           [this](TDockPanel* p) { return Docking().IsShowing(p); });
    }
    /// No two panels share a key.
    bool KeysUnique() const
    {
        QStringList keys;
        for (TDockPanel* p : Docking().Controls())
            keys << p->Key().toUpper();
        return keys.removeDuplicates() == 0;
    }
    TFrameVerseListView* OpenVerseList(const QString& Caption, int Chapter)
    {
        TQVBibleModule* kjv = FMain->KJVBible();
        TVerseList verses;
        verses.push_back(kjv->GetVerseNum(43, Chapter, 1));
        verses.push_back(kjv->GetVerseNum(43, Chapter, 2));
        return FMain->LoadVerseList(verses, Caption, Caption, kjv);
    }
    QMenu* Menu(const char* Name) const { return FMain->findChild<QMenu*>(QString::fromLatin1(Name)); }
    /// The custom entries of the View menu's "Set Layout" (after its last separator).
    QStringList CustomEntries() const
    {
        QStringList titles;
        const QList<QAction*> items = FMain->SetLayoutMenu->actions();
        const qsizetype last = [&] {
            qsizetype at = -1;
            for (qsizetype i = 0; i < items.size(); ++i)
                if (items[i]->isSeparator())
                    at = i;
            return at;
        }();
        for (qsizetype i = last + 1; i < items.size(); ++i)
            titles << items[i]->text();
        return titles;
    }
    QAction* CustomEntry(QMenu* Menu, const QString& Title) const
    {
        for (QAction* a : Menu->actions())
            if (a->text() == Title && !a->isSeparator())
                return a;
        return nullptr;
    }
    /// "Save Current Layout..." from the View menu with `Title` typed (or chosen) in the dialog.
    void SaveCustomLayoutAs(const QString& Title, bool ConfirmOverwrite = false)
    {
        QStringList questions;
        // The overwrite question is answered here; an unexpected one is noted and answered Yes so
        // that the dialog never stays open.
        FMain->LayoutFiles().CustomLayoutManager().Confirm = [&](const QString& Question) {
            questions << Question;
            return true;
        };
        TModalDriver driver;
        driver.Then([Title](QWidget* w) {
            auto* dialog = qobject_cast<TFormCustomLayoutManager*>(w);
            ASSERT_NE(dialog, nullptr);
            const int index = dialog->RzComboBoxTitle->findText(Title);
            if (index >= 0)
                dialog->RzComboBoxTitle->setCurrentIndex(index);
            else
                dialog->RzComboBoxTitle->setEditText(Title);
            dialog->ButtonOK->click();
        });
        QAction* save = FMain->findChild<QAction*>(QStringLiteral("ActionSaveLayout"));
        FMain->LayoutFiles().UpdateActions();
        ASSERT_TRUE(save->isEnabled());
        save->trigger();
        EXPECT_EQ(questions.size(), ConfirmOverwrite ? 1 : 0) << Title.toStdString();
        EXPECT_TRUE(driver.AllStepsTaken());
        EXPECT_TRUE(driver.Unexpected.isEmpty()) << driver.Unexpected.join(QLatin1Char('|')).toStdString();
    }
};
