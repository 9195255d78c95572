#pragma once

#include "mainwindow/state/HoverSearchPreview.h"
#include "render/html/MainServices.h"

#include <QHash>
#include <QString>

class QAction;
class QMenu;
class QObject;
class TMain;
class TQVBibleModule;
class TQVDictionaryModule;

/// The main window's quick look-ups of a word in a text panel: the Ctrl+hover click and its hint
/// (the "Peekwell" actions of the settings), the double-click on a word, the best-matching entry of
/// a book or of the 1828 dictionary; and the Tools menu's topic guide and English-Strong's commands.
/// Owned by the main window; user-interface thread only.
class TMainLookups
{
public:
    explicit TMainLookups(TMain& Owner);

    /// The handler of `ActionTopicGuide` and the English-Strong's action, added to `ToolsMenu`.
    void CreateActions(QMenu& ToolsMenu);
    QAction* ActionESI = nullptr;

    /// The topic guide command: looks the focused panel's selection up when it is a short text,
    /// else only shows the guide window.
    void ActionTopicGuideExecute();

    void HandleHoverClick(const TPanelModule& SourceModule, const QString& ClickedText, bool Alternate);
    QString GetHoverClickHint(const TPanelModule& SourceModule, const QString& ClickedText, bool Alternate);
    /// The Bible of Peekwell Bible searches: the forced Bible of the settings when loaded, else the
    /// panel's Bible, else the Bible panel's.
    TQVBibleModule* GetHoverClickBibleSearchModule(const TPanelModule& SourceModule) const;
    /// The count and first and last verses of a Boolean search of `SearchText` in `Bible`, with the
    /// line saying what a click does. Each search is run once and kept.
    QString GetHoverClickBibleSearchPreview(TQVBibleModule* Bible, const QString& SearchText, bool Immediate);
    /// How many preview searches have run (each kept one counts once).
    int PreviewSearchesRun() const { return FPreviewSearchesRun; }
    /// The best-matching entry of `Book` for `EntryTitle`: its title and the start of its text; empty
    /// when no entry matches.
    QString GetHoverClickBookEntryPreview(const TQVDictionaryModule* Book, const QString& EntryTitle) const;

    void BibleWordDoubleClicked(const QString& ClickedWord);
    void ResourceWordDoubleClicked(const QString& ClickedWord);
    /// Shows the entry of the 1828 dictionary's volume for the word that best matches it.
    void LoadBestMatchInWebster(const QString& Text);
    /// The last book whose short title is `ModuleShortTitle` exactly; null when none.
    TQVDictionaryModule* DictModuleFromName(const QString& ModuleShortTitle) const;

private:
    /// The configured action code for the panel's module; `IsBible` and `ModuleShortTitle` describe it.
    int GetHoverClickAction(const TPanelModule& SourceModule, bool Alternate, bool& IsBible,
                            QString& ModuleShortTitle) const;
    /// The book panel's current book; null when none.
    TQVDictionaryModule* CurrentBook() const;
    /// The entry of `Book` that best matches `Text` in the book panel; the 1828 volumes go to
    /// LoadBestMatchInWebster when `WebsterByLetter`.
    void ShowBestMatch(TQVDictionaryModule* Book, const QString& Text, bool WebsterByLetter);
    /// The 1828 volume that holds words starting as `Text` does (lower case); null when not loaded.
    TQVDictionaryModule* WebsterVolumeFor(const QString& Text) const;

    TMain& FOwner;
    /// Search previews by Bible and search text.
    QHash<QString, THoverSearchPreview> FPreviewCache;
    int FPreviewSearchesRun = 0;
};
