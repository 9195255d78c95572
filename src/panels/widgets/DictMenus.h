#pragma once

#include "panels/widgets/ResourcePanelMenus.h"

class TFrameDictView;

/// The book panel's menus and commands: the shared ones of TResourcePanelMenus, the topic guide and
/// table of contents of the entry shown, and the new, rename, edit and delete commands of user books.
/// Owned by its panel.
class TDictMenus : public TResourcePanelMenus
{
    Q_OBJECT

public:
    explicit TDictMenus(TFrameDictView* Panel);

    QAction* ActionTopicGuideDct = nullptr;
    QAction* ActionNewEntry = nullptr;
    QAction* ActionEditEntry = nullptr;
    QAction* ActionDeleteEntry = nullptr;
    QAction* ActionRenameEntry = nullptr;
    QAction* ableofContentsTool1 = nullptr;

    /// "Add New Entry...": asks for a title; the new, empty entry shows.
    void NewEntry();
    /// "Rename this entry title...": asks for the new title; the entry shows under it.
    void RenameEntry();
    /// "Edit Entry": the editor opens on the entry shown (when the main window can make it).
    void EditEntry();
    /// "Delete Entry": after a Yes, the entry goes; the one after it shows (else the new last one).
    void DeleteEntry();

protected:
    TQVDictionaryModule* CurrentModule() const override;
    std::vector<TQVDictionaryModule*> TabModules() const override;
    void AllTabsItemClick(int Index) override;
    void SetBookmark(int Tag) override;
    QString EditorLink() const override;
    bool CloneEnabled() const override;
    void UpdateOwnActions() override;

private:
    /// The end of every command that changed the book: the table of contents and Bible displays follow.
    void BookChanged();

    TFrameDictView* FView;
};
