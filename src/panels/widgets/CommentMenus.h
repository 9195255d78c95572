#pragma once

#include "panels/widgets/ResourcePanelMenus.h"

class TFrameCommentView;
class TQVCommentaryModule;

/// The commentary panel's menus and commands: the shared ones of TResourcePanelMenus, the verse
/// guide of the verse shown, and the edit and clear commands of user commentaries (editing an empty
/// verse creates its comment). Owned by its panel.
class TCommentMenus : public TResourcePanelMenus
{
    Q_OBJECT

public:
    explicit TCommentMenus(TFrameCommentView* Panel);

    QAction* ActionTopicGuideCmt = nullptr;
    QAction* ActionEditComment = nullptr;
    QAction* ActionClearComment = nullptr;

    /// "Edit Commentary": the editor opens on the verse shown (when the main window can make it).
    void EditComment();
    /// "Clear Commentary Entry": after a Yes, the verse's comment is removed and the panels reload.
    void ClearComment();

protected:
    TQVDictionaryModule* CurrentModule() const override;
    std::vector<TQVDictionaryModule*> TabModules() const override;
    void AllTabsItemClick(int Index) override;
    void SetBookmark(int Tag) override;
    QString EditorLink() const override;
    void UpdateOwnActions() override;

private:
    TQVCommentaryModule* Commentary() const;

    TFrameCommentView* FView;
};
