#pragma once

#include "panels/models/VerseListMenu.h"
#include "panels/widgets/VerseContextMenu.h"

#include <QString>

class QAction;
class QMenu;
class TFrameVerseListView;

/// The results panel's right-click menu (PopupRightClick) and its ten bookmark actions. Each right
/// click prepares the items for the clicked list entry, verse, word, Strong's link and selection
/// (PrepareVerseListContextMenu); the tags then carry the verse or list index to the handlers, so an
/// item always acts on the last right-clicked entry. The panel's own actions (copy, search, find,
/// search report, module information) appear as they are. The verse items it shares with the Bible
/// panel's menu are TVerseContextMenu's.
///
/// A child of its panel, made during the panel's construction. User-interface thread only.
class TVerseListContextMenu : public TVerseContextMenu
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

    // --- components: the menu's own items, named as in the form description
    QAction* FindRelatedVersesforEntireVerseList1 = nullptr;
    QMenu* PUVersion = nullptr;
    QMenu* PUCompareVersion = nullptr;
    QAction* PUPlayVerseAudio = nullptr;

protected:
    TQVBibleModule* MenuBible() const override;
    TFrameResourceView* MenuView() const override;
    const QString& MenuClickedWord() const override { return FClickedWordBuf; }
    const TVerseContextMenuModel& VerseModel() const override { return FModel; }

private:
    void CreateMenu();
    void ApplyModel();
    /// Refills the version and compare-version submenus from MainModules' Bibles.
    void FillVersionMenus();
    void CopyEntry();
    void RelatedVersesOfList();
    void PlayEntryItem();

    TFrameVerseListView& Panel;
    TVerseListContextMenuModel FModel;
    QString FClickedWordBuf;
};
