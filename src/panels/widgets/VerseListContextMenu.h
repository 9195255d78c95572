#pragma once

#include "panels/models/VerseListMenu.h"

#include <QObject>
#include <QString>

#include <array>

class QAction;
class QMenu;
class TFrameVerseListView;

/// The results panel's right-click menu (PopupRightClick) and its ten bookmark actions. Each right
/// click prepares the items for the clicked list entry, verse, word, Strong's link and selection
/// (PrepareVerseListContextMenu); the tags then carry the verse or list index to the handlers, so an
/// item always acts on the last right-clicked entry. The panel's own actions (copy, search, find,
/// search report, module information) appear as they are.
///
/// A child of its panel, made during the panel's construction. User-interface thread only.
class TVerseListContextMenu : public QObject
{
    Q_OBJECT

public:
    explicit TVerseListContextMenu(TFrameVerseListView& panel);

    /// The view's right click: prepares the menu and pops it up at the mouse cursor (the click's
    /// coordinates are not used).
    void OnViewRightClick(const QString& URL, const QString& Target, const QString& ClickedWord,
                          const QString& SelectedText, int ClickedVerse, int ClickedVerseListIndex, int X,
                          int Y);
    /// Prepares the menu for a click without popping it up.
    void Prepare(const TBibleRightClick& Click, int ClickedVerseListIndex);
    /// The menu as last prepared.
    const TVerseListContextMenuModel& Model() const { return FModel; }
    /// The update handler of the bookmark actions (their captions).
    void UpdateActions();

    /// The word under the mouse at the last right click.
    const QString& ClickedWordBuf() const { return FClickedWordBuf; }

    // --- components: the menu and its items, named as in the form description
    QMenu* PopupRightClick = nullptr;
    /// ActionSetBookmark0 ... ActionSetBookmark9 (index = slot = the action's data).
    std::array<QAction*, 10> ActionSetBookmark{};
    QAction* PUCopyVerse = nullptr;
    QAction* PUSendLinkToEditor = nullptr;
    QAction* PURelatedVerseSearch = nullptr;
    QAction* FindRelatedVersesforEntireVerseList1 = nullptr;
    QAction* PUTopicText = nullptr;
    QAction* PUSearchStrongsG = nullptr;
    QAction* PUSearchStrongsH = nullptr;
    QAction* PUEngStrIndexer = nullptr;
    QMenu* PUVersion = nullptr;
    QMenu* PUCompareVersion = nullptr;
    QMenu* PUSetBookmark = nullptr;
    QAction* PUTopicVerse = nullptr;
    QAction* PUGoComment = nullptr;
    QMenu* PUCommentaries = nullptr;
    QMenu* PUDictionaries = nullptr;
    QAction* PUPlayVerseAudio = nullptr;
    QAction* Printthiswindow1 = nullptr;

private:
    static int TagOf(const QAction* item);
    void CreateMenu();
    void ApplyModel();
    /// Refills the version and compare-version submenus from Main's Bibles.
    void FillVersionMenus();
    void CopyEntry();
    void RelatedVersesOfList();
    void PlayEntryItem();

    TFrameVerseListView& Panel;
    TVerseListContextMenuModel FModel;
    QString FClickedWordBuf;
};
