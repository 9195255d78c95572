/*
 * Saves, loads and lists the layouts of the main window: the docking arrangement as a byte stream,
 * the result and clone panels by key and kind, the window rectangle and, through optional
 * callbacks, the toolbars. A custom layout is one section of an ini store, named by its id; the
 * last layout is spread over a stream file, that store and the preferences. A load reads and
 * checks its data, moves the open results frames into panels that carry the saved keys, replays
 * the stream over those keys and then cleans up, whether or not it succeeded. The menus hold
 * indices into the sorted list of custom layouts, so a reloaded list has to be followed by
 * refilled menus.
 */
#include "mainwindow/widgets/layouts/MainLayoutFiles.h"

#include "mainwindow/state/CustomLayoutRecovery.h"
#include "mainwindow/widgets/docking/DockingManager.h"
#include "mainwindow/widgets/layouts/CustomLayoutManager.h"
#include "mainwindow/widgets/layouts/MainLayouts.h"
#include "mainwindow/widgets/layouts/MainPanels.h"
#include "mainwindow/widgets/layouts/ResultsPanels.h"
#include "mainwindow/widgets/window/Main.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/common/FileWriting.h"
#include "modules/settings/QVProperties.h"
#include "panels/widgets/VerseListView.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileKind.h"
#include "platform/IdleDispatcher.h"
#include "platform/StringList.h"
#include "platform/widgets/ForceFormOnDesktop.h"
#include "tools/widgets/ResultsTreeFrame.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QUuid>

#include <algorithm>
#include <chrono>

namespace {

// Sections and keys of the stores.
const QString kSectionLastLayout = QStringLiteral("LastLayout");
const QString kSectionMainForm = QStringLiteral("MainForm");
const QString kSectionControlBar2 = QStringLiteral("ControlBar2");
const QString kKeyPanels = QStringLiteral("Panels");
// Runs parallel to the Panels list: entry i here is the kind of the panel whose key is entry i
// there, so both have to be written and cut together.
const QString kKeyPanelContents = QStringLiteral("PanelContents");
const QString kKeyDockingBin = QStringLiteral("DockingBin");
const QString kKeyTitle = QStringLiteral("Title");
// Lives in the LastLayout section and holds the id, that is the section name, of the custom layout
// set most recently.
const QString kKeyLastSetUserLayout = QStringLiteral("LastSetUserLayout");
const QString kKeyMaximized = QStringLiteral("Maximized");
const QString kKeyLeft = QStringLiteral("Left");
const QString kKeyTop = QStringLiteral("Top");
const QString kKeyRight = QStringLiteral("Right");
const QString kKeyBottom = QStringLiteral("Bottom");

// Stands in for the title of a layout whose section has no Title key.
const QString kUntitled = QStringLiteral("Untitled");
const QString kVerseGuideCaption = QStringLiteral("Verse Guide");
const QString kResultsCaption = QStringLiteral("Results");
const QString kLayoutStoreFile = QStringLiteral("CustomLayout.ini");

/// A docking stream is a few kilobytes; a last-layout file far larger is no layout and is not read.
constexpr qint64 kMaxLayoutFileSize = 16 * 1024 * 1024;
/// The size a window gets when its stored rectangle is empty (bounded by the screen).
constexpr QSize kMainLayoutFilesMinimumWindowSize(800, 600);

// The id doubles as the section name of a new layout, so a new layout cannot fall on an existing
// section even when two titles are equal. The form is a GUID in braces, in upper case.
QString NewLayoutID()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString Latin(const char* Text)
{
    return QString::fromLatin1(Text);
}

} // namespace

// The layout store sits in the folder of the user settings file and follows it wherever that is.
QString CustomLayoutFileName()
{
    return QFileInfo(UserSettingsFileName()).absolutePath() + QLatin1Char('/') + kLayoutStoreFile;
}

/// What one load collects and frees again.
struct TMainLayoutFiles::TLoadWork
{
    /// Panels that stand in for saved keys while the stream loads; freed afterwards.
    QList<QPointer<TDockPanel>> Placeholders;
    /// Panels docked with the results once the stream is loaded.
    QList<QPointer<TDockPanel>> ToDock;
    /// The clone panels' captions by key.
    QHash<QString, QString> Captions;
    /// Frames taken out of the results panels (no parent while detached).
    QList<QPointer<QWidget>> Guides;
    // Result trees and verse lists, but no verse guides: those go to Guides, so that a saved kind
    // is served by a frame of the same kind.
    QList<QPointer<QWidget>> Results;
};

TMainLayoutFiles::TMainLayoutFiles(TMain& Owner) : FOwner(Owner)
{
    // Both callbacks are plain function members set to message boxes here, and the code below asks
    // and reports through them. Whatever ends the question other than Yes counts as a refusal.
    Confirm = [this](const QString& Question) {
        return ShowLayoutMessage(&FOwner, QMessageBox::Question, Question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    ShowMessage = [this](const QString& Text) {
        ShowLayoutMessage(&FOwner, QMessageBox::Warning, Text, QMessageBox::Ok);
    };
}

TMainLayoutFiles::~TMainLayoutFiles() = default;

// Opens the store on the first call and returns the same object afterwards. A failed open does not
// reach the caller: it gets an empty store that has no file behind it.
TSettingsStore& TMainLayoutFiles::LayoutStore()
{
    if (!FLayoutStore) {
        const QString fileName = CustomLayoutFileName();
        // The store opens once a run, at the start (the custom layout list): what saves of it that were
        // killed before their rename left in its folder goes now, as the other leftovers do at the
        // start, rather than at this run's first save.
        RemoveAtomicWriteLeftovers(QFileInfo(fileName).absolutePath(),
                                   std::chrono::system_clock::now() - kAtomicWriteLeftoverAge);
        FLayoutStore = std::make_unique<TSettingsStore>();
        try {
            FLayoutStore->Open(fileName);
        } catch (const std::exception& e) {
            // A store that cannot be read is never overwritten: the layouts stay in memory this run.
            QString why = RegularFileRefusal(fileName, kMaxSettingsFileSize);
            // The reason found by looking at the file itself comes first; the text of the
            // exception is used when that check has nothing to object to.
            if (why.isEmpty())
                why = QString::fromUtf8(e.what());
            WarnFileNotRead(QStringLiteral("custom layout file"), fileName, why);
            // The store whose Open threw is replaced by a fresh one that was not given a file
            // name, so later writes cannot reach the unreadable file.
            FLayoutStore = std::make_unique<TSettingsStore>();
        }
        const QString damaged = SetAsideDamagedLayoutFile(*FLayoutStore);
        if (!damaged.isEmpty())
            FOwner.FEnvironment.ShowMessage(damaged);
    }
    return *FLayoutStore;
}

// --- menus and actions

void TMainLayoutFiles::CreateActions(QMenu& ViewMenu, QMenu& SetLayoutMenu)
{
    // This pointer also tells UpdateMenus that the menus exist; until it is set, UpdateMenus
    // returns at once.
    Setlayout1 = &SetLayoutMenu;
    const QList<QAction*> setLayoutItems = SetLayoutMenu.actions();
    // There is no break, so the last separator of the menu wins. FillMenu removes what follows it,
    // so preset items have to stand before it.
    for (QAction* item : setLayoutItems)
        if (item->isSeparator())
            FSetLayoutSeparator = item;
    // A menu without a separator gets one at its end, and the custom layouts then follow all of
    // its present items.
    if (!FSetLayoutSeparator)
        FSetLayoutSeparator = SetLayoutMenu.addSeparator();

    ActionRestoreLayout = new QAction(QStringLiteral("Restore Layout"), &FOwner);
    ActionRestoreLayout->setObjectName(QStringLiteral("ActionRestoreLayout"));
    ActionRestoreLayout->setStatusTip(QStringLiteral("Restores most recently set layout"));
    ActionRestoreLayout->setToolTip(ActionRestoreLayout->statusTip());
    ActionRestoreLayout->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    QObject::connect(ActionRestoreLayout, &QAction::triggered, &FOwner, [this] { RestoreLayoutExecute(); });

    ActionSaveLayout = new QAction(QStringLiteral("Save Current Layout..."), &FOwner);
    ActionSaveLayout->setObjectName(QStringLiteral("ActionSaveLayout"));
    QObject::connect(ActionSaveLayout, &QAction::triggered, &FOwner, [this] { SaveCustomLayout(); });

    ViewMenu.addAction(ActionRestoreLayout);
    ViewMenu.addAction(ActionSaveLayout);
    DeleteCustomLayout1 = ViewMenu.addMenu(QStringLiteral("Delete Custom Layout"));
    DeleteCustomLayout1->setObjectName(QStringLiteral("DeleteCustomLayout1"));

    // The drop-down of the layout button; the toolbar that shows the button takes it.
    PopupMenuSetLayout = new QMenu(&FOwner);
    PopupMenuSetLayout->setObjectName(QStringLiteral("PopupMenuSetLayout"));
    PopupMenuSetLayout->addAction(ActionRestoreLayout);
    PopupMenuSetLayout->addAction(FOwner.ActionLayoutCustom);
    PopupMenuSetLayout->addAction(ActionSaveLayout);
    DeleteCustomLayout2 = PopupMenuSetLayout->addMenu(QStringLiteral("Delete Custom Layout"));
    DeleteCustomLayout2->setObjectName(QStringLiteral("DeleteCustomLayout2"));
    PopupMenuSetLayout->addSeparator();
    PopupMenuSetLayout->addAction(FOwner.ActionSetLayoutBibleLeft);
    PopupMenuSetLayout->addAction(FOwner.ActionSetLayoutClassic);
    PopupMenuSetLayout->addAction(FOwner.ActionSetLayoutBibleLeft_RightTabbed);
    // Has to be the last fixed item, because FillMenu clears and refills everything behind this
    // separator.
    FPopupSeparator = PopupMenuSetLayout->addSeparator();

    // Comes after both separators and both delete menus are made: UpdateMenus tests Setlayout1
    // alone and then uses the others unchecked.
    UpdateMenus();
    // The enabled state and the caption are refreshed at idle time, so code that changes the lock
    // or the last set layout need not update these actions itself.
    TIdleDispatcher::Instance().Add(&FOwner, [this](bool&) { UpdateActions(); });
}

void TMainLayoutFiles::UpdateActions()
{
    // The actions do not exist before CreateActions has run.
    if (!ActionSaveLayout)
        return;
    ActionSaveLayout->setEnabled(!Properties.LayoutLocked);
    // A custom layout's title goes into the caption: its "&" is the title's own, never a mnemonic.
    const QString caption = RestoreLayoutCaption(RestoreLayoutName());
    // Preset names come from action texts, where an "&" marks a mnemonic and has to stay as it is;
    // for a custom title it is quoted.
    ActionRestoreLayout->setText(
        Properties.LastSetLayout6 == ltCustom ? ResultsFrames::QuoteAmpersands(caption) : caption);
}

// Replaces the custom layout items of a menu. With After, the items behind it go and the rest
// stay; without it the whole menu is emptied. In a menu of A, separator, X, Y with After at index
// 1, items 2 and 3 are removed and the current layouts appended.
void TMainLayoutFiles::FillMenu(QMenu& Menu, QAction* After, bool Delete)
{
    const QList<QAction*> items = Menu.actions();
    if (After) {
        const qsizetype from = items.indexOf(After);
        for (qsizetype i = from + 1; i < items.size(); ++i) {
            Menu.removeAction(items[i]);
            // An action the menu owns is deleted, as removeAction alone would leave it alive; an
            // action owned elsewhere is just taken out of the menu.
            if (items[i]->parent() == &Menu)
                delete items[i];
        }
    } else {
        Menu.clear();
    }
    for (std::size_t i = 0; i < FUserLayouts.size(); ++i) {
        QAction* item = Menu.addAction(ResultsFrames::QuoteAmpersands(FUserLayouts[i].Title));
        // The tag is the position in FUserLayouts at the time of filling. It names another layout
        // once that list is sorted anew, so the menus have to be refilled after each reload.
        const int tag = int(i);
        item->setData(tag);
        if (Delete)
            QObject::connect(item, &QAction::triggered, &FOwner,
                             [this, tag] { DeleteCustomLayoutClick(tag); });
        else
            QObject::connect(item, &QAction::triggered, &FOwner, [this, tag] { CustomLayoutMenuClick(tag); });
    }
}

void TMainLayoutFiles::UpdateMenus()
{
    if (!Setlayout1)
        return;
    FillMenu(*Setlayout1, FSetLayoutSeparator, false);
    FillMenu(*PopupMenuSetLayout, FPopupSeparator, false);
    for (QMenu* menu : {DeleteCustomLayout1, DeleteCustomLayout2}) {
        FillMenu(*menu, nullptr, true);
        // With no custom layouts the submenus would open empty, so they are disabled.
        menu->setEnabled(!FUserLayouts.empty());
    }
}

QString TMainLayoutFiles::LastSetUserLayout()
{
    return LayoutStore().ReadString(kSectionLastLayout, kKeyLastSetUserLayout, QString());
}

// The name shown for the layout that Restore Layout would set. It is empty for a layout type not
// listed here, and for a custom type when no custom layout is recorded.
QString TMainLayoutFiles::RestoreLayoutName()
{
    switch (Properties.LastSetLayout6) {
    case ltClassic:
        return FOwner.ActionSetLayoutClassic->text();
    case ltBibleLeft:
        return FOwner.ActionSetLayoutBibleLeft->text();
    case ltBibleLeftRightTabbed:
        return FOwner.ActionSetLayoutBibleLeft_RightTabbed->text();
    case ltBibleResultsCmtyBooks:
        return FOwner.ActionSetLayoutlsBibleResultsCmtyBooks->text();
    case ltCustom: {
        const QString id = LastSetUserLayout();
        return id.isEmpty() ? QString() : LayoutStore().ReadString(id, kKeyTitle, kUntitled);
    }
    default:
        return QString();
    }
}

void TMainLayoutFiles::RestoreLayoutExecute()
{
    FOwner.ApplyLayoutType(Properties.LastSetLayout6);
}

// --- saving

void TMainLayoutFiles::SaveLayout(const QString& Section)
{
    // An empty Section saves the last layout, any other a custom layout. The book reference panel
    // is hidden before the stream is made, so that it is not part of the saved arrangement;
    // ApplyStream hides it again after a load.
    TDockingManager& docking = FOwner.Docking();
    if (docking.IsInArrangement(FOwner.aqDockingControlBookRefLinks))
        docking.HidePanel(FOwner.aqDockingControlBookRefLinks);
    const QByteArray stream = docking.SaveToStream();
    TSettingsStore& store = LayoutStore();
    if (!Section.isEmpty()) {
        // A custom layout keeps all its parts in its own section, and one batch covers them, so
        // that stream, panel list and placement belong together.
        TSettingsUpdate batch(store);
        store.WriteBinary(Section, kKeyDockingBin, stream);
        SavePanelList(Section);
        if (SaveToolbarPositions)
            SaveToolbarPositions(store, Section);
        SaveWindowPlacement(store, Section);
        batch.Commit();
        return;
    }
    // Without a file name there is nowhere to put the stream, and the panel list and placement are
    // not written either, since they would describe an arrangement that was not saved.
    if (FOwner.FLastLayoutFile.isEmpty())
        return;
    // The file goes in whole or not at all: a kill while writing leaves the previous one.
    WriteFileInOneStep(FOwner.FLastLayoutFile, stream);
    {
        TSettingsUpdate batch(store);
        SavePanelList(kSectionLastLayout);
        batch.Commit();
    }
    // For the last layout the toolbars and the window rectangle go to the preferences, which is
    // where LoadLayout reads them for an empty Section.
    TSettingsStore& prefs = FOwner.Prefs();
    TSettingsUpdate batch(prefs);
    if (SaveToolbarPositions)
        SaveToolbarPositions(prefs, kSectionControlBar2);
    SaveWindowPlacement(prefs, kSectionMainForm);
    batch.Commit();
}

// Writes the keys and kinds of the panels a load has to recreate before the stream can refer to
// them. A results panel that holds no frame is left out.
void TMainLayoutFiles::SavePanelList(const QString& Section)
{
    TStringList keys;
    TStringList kinds;
    for (TDockPanel* panel : FOwner.ResultsPanels) {
        // The guide test has to come first: FindResultsTree also finds a tree that shows a verse
        // guide, which would then be saved as search results.
        if (ResultsFrames::FindVerseGuideTree(panel)) {
            keys.Add(panel->Key());
            kinds.Add(Latin(kPanelKindVerseGuide));
        } else if (ResultsFrames::FindResultsTree(panel) || ResultsFrames::FindVerseList(panel)) {
            keys.Add(panel->Key());
            kinds.Add(Latin(kPanelKindSearchResults));
        }
    }
    // Clones go in after the results panels, so they are the first to be dropped when the list is
    // too long.
    for (TDockPanel* panel : FOwner.ClonePanels) {
        keys.Add(panel->Key());
        kinds.Add(Latin(kPanelKindClonePanel));
    }
    // Beyond the bound a load refuses the layout: the first panels are kept, and the arrangement's
    // entries of the others are skipped when it loads.
    while (keys.Count() > kMaxLayoutPanels) {
        // Both lists lose their last entry together, which keeps key i and kind i a pair.
        keys.Delete(keys.Count() - 1);
        kinds.Delete(kinds.Count() - 1);
    }
    TSettingsStore& store = LayoutStore();
    store.WriteString(Section, kKeyPanels, keys.CommaText());
    store.WriteString(Section, kKeyPanelContents, kinds.CommaText());
}

void TMainLayoutFiles::SaveWindowPlacement(TSettingsStore& Store, const QString& Section)
{
    const Qt::WindowStates state = FOwner.windowState();
    // A minimized window or hidden application does not show whether the window is maximized, so
    // the key keeps the value it had.
    if (!(state & Qt::WindowMinimized) && QGuiApplication::applicationState() != Qt::ApplicationHidden)
        Store.WriteBool(Section, kKeyMaximized, state & Qt::WindowMaximized);
    // In these states geometry() is not the rectangle the window returns to; normalGeometry() is.
    // If that is empty, the current geometry is taken after all.
    QRect normal = (state & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
                       ? FOwner.normalGeometry()
                       : FOwner.geometry();
    if (normal.isEmpty())
        normal = FOwner.geometry();
    // Right and bottom are exclusive, as the system's window placement gives them.
    Store.WriteInteger(Section, kKeyLeft, normal.x());
    Store.WriteInteger(Section, kKeyTop, normal.y());
    // For a window at x 100 that is 800 wide, Right is 900, whereas QRect::right() would give 899.
    // The reader has to count the same way, or the window shrinks by a pixel with each round.
    Store.WriteInteger(Section, kKeyRight, normal.x() + normal.width());
    Store.WriteInteger(Section, kKeyBottom, normal.y() + normal.height());
}

// Returns false and leaves the window alone when no Maximized key was ever written or the four
// edges make no usable rectangle; callers then skip ForceFormOnDesktop.
bool TMainLayoutFiles::LoadWindowPlacement(TSettingsStore& Store, const QString& Section)
{
    if (!Store.ValueExists(Section, kKeyMaximized))
        return false;
    const bool maximized = Store.ReadBool(Section, kKeyMaximized, false);
    const std::optional<QRect> stored =
        StoredWindowRect(Store.ReadInteger(Section, kKeyLeft, kMissingPlacementValue),
                         Store.ReadInteger(Section, kKeyTop, kMissingPlacementValue),
                         Store.ReadInteger(Section, kKeyRight, kMissingPlacementValue),
                         Store.ReadInteger(Section, kKeyBottom, kMissingPlacementValue));
    if (!stored)
        return false;
    // The screen under the centre of the stored rectangle decides. When that screen is gone, for
    // example an unplugged monitor, the rectangle is fitted to the primary one.
    const QScreen* screen = QGuiApplication::screenAt(stored->center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect rect =
        screen ? FitWindowRect(*stored, screen->availableGeometry(), kMainLayoutFilesMinimumWindowSize)
               : *stored;
    // The window leaves the maximized state before it gets its rectangle and is maximized again
    // afterwards, so that the rectangle becomes the size it returns to when restored.
    FOwner.setWindowState(FOwner.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    FOwner.setGeometry(rect);
    if (maximized)
        FOwner.setWindowState(FOwner.windowState() | Qt::WindowMaximized);
    return true;
}

// --- loading

std::vector<TLayoutPanelEntry> TMainLayoutFiles::ReadPanelList(const QString& ListSection)
{
    TSettingsStore& store = LayoutStore();
    // Reads the two parallel lists back and pairs them by position. Too many entries, or a key
    // that is no GUID, throw ELayoutError; LoadLayout calls this before it touches a panel, so
    // such a list costs nothing but the load.
    TStringList keys;
    TStringList kinds;
    keys.SetCommaText(store.ReadString(ListSection, kKeyPanels, QString()));
    kinds.SetCommaText(store.ReadString(ListSection, kKeyPanelContents, QString()));
    QStringList keyList;
    QStringList kindList;
    for (int i = 0; i < keys.Count(); ++i)
        keyList << keys[i];
    for (int i = 0; i < kinds.Count(); ++i)
        kindList << kinds[i];
    std::vector<TLayoutPanelEntry> entries = PairPanelLists(keyList, kindList);
    if (entries.size() > std::size_t(kMaxLayoutPanels))
        throw ELayoutError(QStringLiteral("The saved layout names %1 panels; a layout holds at most %2.")
                               .arg(entries.size())
                               .arg(kMaxLayoutPanels));
    // The keys are about to be given to panels, so their form is checked first. The message quotes
    // at most 60 characters, as the text comes from a file and may have any length.
    for (const TLayoutPanelEntry& entry : entries)
        if (!IsGuidString(entry.Key))
            throw ELayoutError(
                QStringLiteral("The saved layout names a panel by \"%1\", which is no panel key.")
                    .arg(entry.Key.left(60)));
    return entries;
}

QString TMainLayoutFiles::VerseRef(int Verse) const
{
    // Without the module, or for a number outside 1 to NumberOfVerses(), the reference is empty.
    // The test also comes before the cast to 16 bits, which would turn a number out of range into
    // another verse.
    const TQVBibleModule* kjv = FOwner.KJVBible();
    if (!kjv || Verse < 1 || Verse > kjv->NumberOfVerses())
        return QString();
    return kjv->ReadableVerseRef(std::uint16_t(Verse), false);
}

// False for a null panel or when the docking manager refuses the key; the panel then keeps its own
// key and the stream does not place it.
bool TMainLayoutFiles::TakeKey(TDockPanel* Panel, const QString& Key)
{
    return Panel && FOwner.Docking().SetPanelKey(Panel, Key);
}

void TMainLayoutFiles::AddPlaceholder(const QString& Key, TLoadWork& Work)
{
    if (FOwner.Docking().FindPanel(Key))
        return;
    Work.Placeholders << FOwner.Docking().AddPanel(Key, QString());
}

// Prepares the panels for the stream, which finds them by key: every saved entry should have a
// panel before ApplyStream runs. Open frames are reused so that their contents survive; what is
// missing is created or gets a placeholder, and what is left over is queued for docking
// afterwards.
void TMainLayoutFiles::RestoreResultsPanels(const std::vector<TLayoutPanelEntry>& Entries, TLoadWork& Work)
{
    TDockingManager& docking = FOwner.Docking();
    TDockPanel* fixed = FOwner.aqDockingControlResults;
    docking.HideAllPanels();

    // The results frames leave their panels (no parent while detached).
    for (TDockPanel* panel : FOwner.ResultsPanels) {
        QWidget* frame = ResultsFrames::FindResultsTree(panel);
        // Needed because a verse guide is found as a results tree too; the frame goes into the
        // list of its own kind.
        const bool guide = frame && static_cast<TResultsTreeFrame*>(frame)->ShowingGuideTree();
        if (!frame)
            frame = ResultsFrames::FindVerseList(panel);
        if (!frame)
            continue;
        frame->hide();
        // A child widget is deleted with its parent, so the frame has to leave the panel before
        // the panel is freed below. Until PutFrame gives it a new one it has no parent, and the
        // work lists are what still refers to it.
        frame->setParent(nullptr);
        (guide ? Work.Guides : Work.Results) << frame;
    }
    // A copy, because freeing a panel may change the owner's list during the loop.
    const QList<TDockPanel*> added = FOwner.ResultsPanels;
    for (qsizetype i = added.size() - 1; i >= 0; --i)
        if (added[i] != fixed)
            docking.FreePanel(added[i]);
    // These point into the panels just freed or emptied. FinishLoad fills in the ones that are
    // still null at the end.
    FOwner.FActiveVerseList = nullptr;
    FOwner.FActiveResultsTree = nullptr;
    FOwner.FActiveVerseGuide = nullptr;
    FOwner.FActiveSearchPanel = nullptr;
    FOwner.ResultsPanels = {fixed};

    // Takes the next frame that still exists and skips pointers that have gone null; null means
    // the list is used up.
    const auto takeFirst = [](QList<QPointer<QWidget>>& List) -> QWidget* {
        while (!List.isEmpty()) {
            if (QWidget* frame = List.takeFirst())
                return frame;
        }
        return nullptr;
    };
    const int lastVerse = Properties.LastBibleVerse;

    // The fixed panel's entry first.
    std::vector<TLayoutPanelEntry> entries;
    // The fixed panel chooses its frame before the others, wherever it stands in the list. With
    // entries X and fixed, both search results, and frames F1 and F2, fixed gets F1 and X gets F2.
    // A second entry for the fixed panel is ignored.
    bool fixedHandled = false;
    for (const TLayoutPanelEntry& entry : Entries) {
        if (entry.Key.compare(fixed->Key(), Qt::CaseInsensitive) != 0) {
            entries.push_back(entry);
            continue;
        }
        if (fixedHandled)
            continue;
        fixedHandled = true;
        if (entry.Kind == Latin(kPanelKindSearchResults)) {
            if (QWidget* frame = takeFirst(Work.Results))
                ResultsFrames::PutFrame(fixed, frame);
        } else if (entry.Kind == Latin(kPanelKindVerseGuide)) {
            if (QWidget* guide = takeFirst(Work.Guides))
                ResultsFrames::PutFrame(fixed, guide);
            else
                FOwner.LoadVerseGuide(lastVerse, lastVerse, kVerseGuideCaption, true);
        }
    }

    // Counts the clones that have taken a saved key. With three saved clone keys and two open
    // clones, the first two keys are taken and the third gets a placeholder; clones from this
    // index on are docked after the load.
    int nextClone = 0;
    const QList<TDockPanel*> clones = FOwner.ClonePanels;
    for (const TLayoutPanelEntry& entry : entries) {
        if (entry.Kind == Latin(kPanelKindClonePanel)) {
            // The open clones take the saved keys in creation order; placeholders serve the rest.
            if (nextClone >= clones.size())
                AddPlaceholder(entry.Key, Work);
            else if (TakeKey(clones[nextClone], entry.Key))
                ++nextClone;
            continue;
        }
        // A key that another panel already has (a fixed panel's, or one named twice) is passed over.
        if (docking.FindPanel(entry.Key))
            continue;
        if (entry.Kind == Latin(kPanelKindVerseGuide)) {
            if (QWidget* guide = takeFirst(Work.Guides)) {
                // The new panel is made first and then takes the saved key, which is what lets the
                // stream put it in its old place.
                TDockPanel* panel = FOwner.CreateResultsPanel(kVerseGuideCaption, false, true);
                TakeKey(panel, entry.Key);
                ResultsFrames::PutFrame(panel, guide);
            } else if (TResultsTreeFrame* tree =
                           FOwner.CreateResultsTreePanel(kVerseGuideCaption, true, true, false)) {
                TakeKey(TDockingManager::PanelOf(tree), entry.Key);
                // No open guide is left for this entry, so a new one is loaded for the last Bible
                // verse.
                tree->LoadVerseGuide(lastVerse, lastVerse,
                                     QStringLiteral("Verse Guide: ") + VerseRef(lastVerse),
                                     Properties.VGPSortByBook);
            } else {
                AddPlaceholder(entry.Key, Work);
            }
        } else if (entry.Kind == Latin(kPanelKindSearchResults)) {
            // The panel is made even when no frame is left, since the stream needs its key. It
            // then counts as a placeholder and is freed after the load instead of remaining as an
            // empty panel.
            TDockPanel* panel = FOwner.CreateResultsPanel(kResultsCaption, false, true);
            TakeKey(panel, entry.Key);
            if (QWidget* frame = takeFirst(Work.Results))
                ResultsFrames::PutFrame(panel, frame);
            else
                Work.Placeholders << panel;
        }
    }

    // More guides were open than the layout names: they get panels of their own, docked with the
    // results after the load, so that no open guide is lost.
    while (QWidget* guide = takeFirst(Work.Guides)) {
        TDockPanel* panel = FOwner.CreateResultsPanel(kVerseGuideCaption, false, true);
        ResultsFrames::PutFrame(panel, guide);
        Work.ToDock << panel;
    }
    while (QWidget* frame = takeFirst(Work.Results)) {
        TDockPanel* panel = FOwner.CreateResultsPanel(kResultsCaption, true, true);
        ResultsFrames::PutFrame(panel, frame);
        if (panel != fixed)
            Work.ToDock << panel;
    }
    for (qsizetype i = nextClone; i < clones.size(); ++i)
        Work.ToDock << clones[i];
    // Taken after the clones received their new keys, because FinishLoad looks the captions up by
    // those keys to undo what the stream set.
    for (TDockPanel* clone : clones)
        Work.Captions.insert(clone->Key(), clone->Caption());
}

// Replays the arrangement over the panels prepared by RestoreResultsPanels and throws ELayoutError
// when the stream is unreadable or leaves no panel in the arrangement.
void TMainLayoutFiles::ApplyStream(const QByteArray& Stream)
{
    TDockingManager& docking = FOwner.Docking();
    if (!docking.LoadFromStream(Stream))
        throw ELayoutError(QStringLiteral("The saved arrangement of the panels cannot be read."));
    // Hidden before the check below, so that this panel alone does not make an otherwise empty
    // arrangement pass.
    if (docking.IsInArrangement(FOwner.aqDockingControlBookRefLinks))
        docking.HidePanel(FOwner.aqDockingControlBookRefLinks);
    const QList<TDockPanel*>& controls = docking.Controls();
    if (std::none_of(controls.begin(), controls.end(),
                     [&](TDockPanel* p) { return docking.IsInArrangement(p); }))
        throw ELayoutError(QStringLiteral("The saved arrangement of the panels shows no panel."));
}

// Runs after a successful and after a failed load, so it has to cope with a load that stopped
// anywhere, and with one that had nothing to restore.
void TMainLayoutFiles::FinishLoad(TLoadWork& Work)
{
    TDockingManager& docking = FOwner.Docking();
    for (qsizetype i = Work.Placeholders.size() - 1; i >= 0; --i) {
        TDockPanel* placeholder = Work.Placeholders[i];
        if (!placeholder)
            continue;
        // Removed from the owner's list first, so that no pointer to a freed panel stays there; an
        // unfilled results panel is listed in both places.
        FOwner.ResultsPanels.removeAll(placeholder);
        docking.FreePanel(placeholder);
    }
    QList<TDockPanel*> toDock;
    for (TDockPanel* panel : Work.ToDock)
        toDock << panel;
    FOwner.FResultsPanels->DockInResultsArea(toDock);
    for (TDockPanel* clone : FOwner.ClonePanels) {
        const auto caption = Work.Captions.constFind(clone->Key());
        if (caption != Work.Captions.constEnd())
            clone->SetCaption(*caption);
    }
    TDockPanel* fixed = FOwner.aqDockingControlResults;
    // Without a frame there is no description to name the panel after, so it returns to its
    // default caption.
    if (FOwner.FixedResultsPanelIsEmpty())
        fixed->SetCaption(Latin(kSearchResultsCaption));
    for (TDockPanel* panel : FOwner.ResultsPanels) {
        // An empty description would leave a blank caption: the panel keeps the one it has.
        if (TResultsTreeFrame* tree = ResultsFrames::FindResultsTree(panel);
            tree && !tree->Description().isEmpty())
            panel->SetCaption(ResultsFrames::QuoteAmpersands(tree->Description()));
        if (TFrameVerseListView* list = ResultsFrames::FindVerseList(panel);
            list && !list->Description().isEmpty())
            panel->SetCaption(ResultsFrames::QuoteAmpersands(list->Description()));
    }
    // Walks from the last panel to the first and fills pointers that are still null, so the last
    // panel of a kind becomes the active one. For a verse list, a result tree and a guide, in that
    // order, each becomes active for its kind, and the guide's panel is the active search panel.
    for (qsizetype i = FOwner.ResultsPanels.size() - 1; i >= 0; --i) {
        TDockPanel* panel = FOwner.ResultsPanels[i];
        TResultsTreeFrame* guide = ResultsFrames::FindVerseGuideTree(panel);
        TResultsTreeFrame* tree = ResultsFrames::FindResultsTree(panel);
        TFrameVerseListView* list = ResultsFrames::FindVerseList(panel);
        if (guide && !FOwner.FActiveVerseGuide)
            FOwner.FActiveVerseGuide = guide;
        if (tree && !guide && !FOwner.FActiveResultsTree)
            FOwner.FActiveResultsTree = tree;
        if (list && !FOwner.FActiveVerseList)
            FOwner.FActiveVerseList = list;
        if ((guide || tree || list) && !FOwner.FActiveSearchPanel)
            FOwner.FActiveSearchPanel = panel;
    }
    // A saved layout may show the dictionary or commentary panel although no such module is loaded
    // now; it is hidden rather than shown with nothing in it.
    if (FOwner.Dictionaries().empty() && docking.IsShowing(FOwner.aqDockingControlBooks))
        FOwner.Panels().HideDictionary();
    if (FOwner.Commentaries().empty() && docking.IsShowing(FOwner.aqDockingControlCommentaries))
        FOwner.Panels().HideCommentary();
}

void TMainLayoutFiles::LoadLayout(const QString& Section)
{
    TDockingManager& docking = FOwner.Docking();
    TSettingsStore& store = LayoutStore();
    const QString file = FOwner.FLastLayoutFile;
    const bool fileExists = !file.isEmpty() && QFileInfo::exists(file);
    // A named section counts as a layout if it has a stream and is not LastLayout. An empty
    // Section means the last layout, provided its file exists. When neither holds, no arrangement
    // is loaded, but the steps around the load still run.
    const bool custom = !Section.isEmpty() && Section.compare(kSectionLastLayout, Qt::CaseInsensitive) != 0 &&
                        store.ValueExists(Section, kKeyDockingBin);
    const bool last = Section.isEmpty() && fileExists;

    // Everything is read and checked before a panel moves.
    QByteArray stream;
    std::vector<TLayoutPanelEntry> entries;
    if (custom) {
        // SaveLayout stores the window placement in every custom layout; this setting decides at
        // load time whether it is used.
        if (Properties.IncludeMainFormInCustomLayout) {
            if (LoadWindowPlacement(store, Section))
                ForceFormOnDesktop(&FOwner);
            if (LoadToolbarPositions)
                LoadToolbarPositions(store, Section);
        }
        stream = store.ReadBinary(Section, kKeyDockingBin);
        entries = ReadPanelList(Section);
    } else if (last) {
        if (LoadWindowPlacement(FOwner.Prefs(), kSectionMainForm))
            ForceFormOnDesktop(&FOwner);
        if (LoadToolbarPositions)
            LoadToolbarPositions(FOwner.Prefs(), kSectionControlBar2);
        entries = ReadPanelList(kSectionLastLayout);
        // A failed read throws while the panels are still in place.
        TRegularFileRead in = ReadRegularFile(file, kMaxLayoutFileSize);
        if (!in)
            throw ELayoutError(QStringLiteral("Cannot read the last layout file %1: %2").arg(file, in.Why));
        stream = std::move(in.Bytes);
    }

    // Set while panels are hidden and freed in bulk and cleared as the last step of finish. An
    // exit from here on that bypassed finish would leave it set.
    FOwner.FIgnorePanelHideDestroy = true;
    FOwner.FPanelsPlaced = false;
    // Auto-hide is switched on for the load, whatever the user's setting, and finish puts the
    // remembered value back.
    const bool autoHide = docking.AutoHideEnabled();
    // Lives until the function returns, so it also covers the work done in finish.
    TLayoutUnlock unlock(docking);
    docking.SetAutoHideEnabled(true);
    if (docking.MaximizedPanel())
        docking.DiscardMaximized();
    // The site is rebuilt unseen; the main window's next idle turn paints it again.
    FOwner.setUpdatesEnabled(false);
    TLoadWork work;
    const auto finish = [&] {
        FinishLoad(work);
        docking.SetAutoHideEnabled(autoHide);
        docking.UpdateDocking();
        FOwner.FIgnorePanelHideDestroy = false;
    };
    try {
        if (custom || last) {
            RestoreResultsPanels(entries, work);
            if (custom) {
                store.WriteString(kSectionLastLayout, kKeyLastSetUserLayout, Section);
                Properties.LastSetLayout6 = ltCustom;
            }
            ApplyStream(stream);
            // The file goes once its arrangement has been applied; if ApplyStream throws, it stays
            // on disk.
            if (last)
                QFile::remove(file);
        }
    } catch (...) {
        // The clean-up comes before the exception goes on, so callers find the flags reset and the
        // placeholders freed.
        finish();
        throw;
    }
    finish();
}

// Loads the custom layout set last, or returns false when none is recorded or its section has no
// stream. Load errors pass to the caller, unlike in LoadCustomLayoutForCommand, which reports them
// and returns false.
bool TMainLayoutFiles::LoadCustomLayoutInForce()
{
    const QString id = LastSetUserLayout();
    if (id.isEmpty() || !LayoutStore().ValueExists(id, kKeyDockingBin))
        return false;
    LoadLayout(id);
    return true;
}

bool TMainLayoutFiles::LoadCustomLayoutForCommand()
{
    const QString id = LastSetUserLayout();
    if (id.isEmpty() || !LayoutStore().ValueExists(id, kKeyDockingBin))
        return false;
    return LoadForCommand(id, RestoreLayoutName());
}

// Turns a failed load into a message for the user and false; Title serves the message alone.
bool TMainLayoutFiles::LoadForCommand(const QString& ID, const QString& Title)
{
    try {
        LoadLayout(ID);
        return true;
    } catch (const std::exception& e) {
        // The panels were put away for the layout: they come back as a preset rather than leave the
        // site empty.
        TDockingManager& docking = FOwner.Docking();
        const QList<TDockPanel*>& controls = docking.Controls();
        // A load that failed while reading has moved no panel, so something is still showing and
        // the user's arrangement stays. The preset is applied when nothing shows any more.
        if (std::none_of(controls.begin(), controls.end(),
                         [&](TDockPanel* p) { return docking.IsShowing(p); }))
            FOwner.ApplyLayoutType(ltBibleLeft);
        ShowMessage(QStringLiteral("The custom layout \"%1\" cannot be applied.\n%2")
                        .arg(Title, QString::fromUtf8(e.what())));
        return false;
    }
}

// --- custom layouts

TFormCustomLayoutManager& TMainLayoutFiles::CustomLayoutManager()
{
    // Made on first use and then kept; the main window is its parent and deletes it.
    if (!FCustomLayoutManager)
        FCustomLayoutManager = new TFormCustomLayoutManager(&FOwner);
    return *FCustomLayoutManager;
}

void TMainLayoutFiles::SaveCustomLayout()
{
    // A maximized panel is put back first, so that the arrangement saved below is the normal one.
    FOwner.RestoreMaximizedPanel();
    TFormCustomLayoutManager& dialog = CustomLayoutManager();
    QComboBox* titles = dialog.RzComboBoxTitle;
    titles->clear();
    QString current;
    if (Properties.LastSetLayout6 == ltCustom) {
        const QString id = LastSetUserLayout();
        if (!id.isEmpty())
            current = LayoutStore().ReadString(id, kKeyTitle, kUntitled);
    }
    int selected = -1;
    for (std::size_t i = 0; i < FUserLayouts.size(); ++i) {
        // Titles are added in the order of FUserLayouts, so an index in the box is also an index
        // in that list; the id lookup after the dialog relies on this.
        titles->addItem(FUserLayouts[i].Title);
        if (!current.isEmpty() && FUserLayouts[i].Title == current)
            selected = int(i);
    }
    // An index of -1 selects no entry, and the text is then cleared as well, so the dialog opens
    // with an empty title.
    titles->setCurrentIndex(selected);
    if (selected < 0)
        titles->setEditText(QString());
    if (dialog.exec() != QDialog::Accepted)
        return;

    const QString title = titles->currentText();
    const int index = dialog.SelectedIndex();
    // With an entry selected, its id is reused and the layout is overwritten in place: index 2 of
    // 3 gives the third layout's id. An index of -1 gives a new id and so a new section.
    const QString id = index >= 0 && std::size_t(index) < FUserLayouts.size()
                           ? FUserLayouts[std::size_t(index)].ID
                           : NewLayoutID();
    TSettingsStore& store = LayoutStore();
    {
        // The outer batch spans the one in SaveLayout on the same store, so that the layout, its
        // title and the note that it was set last belong to one update.
        TSettingsUpdate batch(store);
        SaveLayout(id);
        store.WriteString(id, kKeyTitle, title);
        store.WriteString(kSectionLastLayout, kKeyLastSetUserLayout, id);
        batch.Commit();
    }
    Properties.LastSetLayout6 = ltCustom;
    FOwner.Layouts().UpdateActions();
    // The list is read again before the menus are refilled, because a new title may shift the
    // positions the menu tags stand for.
    LoadCustomLayoutList();
    FOwner.UpdateMenus();
}

void TMainLayoutFiles::LoadCustomLayoutList()
{
    TSettingsStore& store = LayoutStore();
    FUserLayouts.clear();
    for (const QString& section : store.ReadSections()) {
        // LastLayout holds bookkeeping, not a custom layout, and a section without a stream could
        // not be loaded, so neither is listed.
        if (section.compare(kSectionLastLayout, Qt::CaseInsensitive) == 0 ||
            !store.ValueExists(section, kKeyDockingBin))
            continue;
        FUserLayouts.push_back({section, store.ReadString(section, kKeyTitle, kUntitled)});
    }
    SortUserLayouts(FUserLayouts);
}

void TMainLayoutFiles::CustomLayoutMenuClick(int Tag)
{
    if (Tag < 0 || std::size_t(Tag) >= FUserLayouts.size())
        return;
    // A copy, since references to its id and title are used throughout the load and must not
    // depend on the list staying as it is.
    const TUserLayoutRec layout = FUserLayouts[std::size_t(Tag)];
    LoadForCommand(layout.ID, layout.Title);
    FOwner.Layouts().UpdateActions();
}

void TMainLayoutFiles::DeleteCustomLayoutClick(int Tag)
{
    if (Tag < 0 || std::size_t(Tag) >= FUserLayouts.size())
        return;
    // A copy, because the question is shown in between and the list is rebuilt further down.
    const TUserLayoutRec layout = FUserLayouts[std::size_t(Tag)];
    if (!Confirm(QStringLiteral("Are you sure you wish to delete custom layout \"%1\"?").arg(layout.Title)))
        return;
    TSettingsStore& store = LayoutStore();
    {
        TSettingsUpdate batch(store);
        // When the deleted layout is the one set last, the record of it goes too, or Restore
        // Layout would name a section that no longer exists. If a custom layout was in force, the
        // left-Bible preset takes its place.
        if (LastSetUserLayout() == layout.ID) {
            store.DeleteKey(kSectionLastLayout, kKeyLastSetUserLayout);
            if (Properties.LastSetLayout6 == ltCustom)
                Properties.LastSetLayout6 = ltBibleLeft;
        }
        store.EraseSection(layout.ID);
        batch.Commit();
    }
    FOwner.Layouts().UpdateActions();
    LoadCustomLayoutList();
    FOwner.UpdateMenus();
}
