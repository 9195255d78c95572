#include "platform/widgets/ThemeIcons.h"

#include <QStandardPaths>

namespace {

constexpr const char* kProgramIconTheme = "breeze";

// clang-format off
const TThemeIconEntry kTable[] = {
    // The Bible panel's toolbar.
    {TDesignImageList::ilBibleView, 0, "documentation", nullptr},               // book reference links
    {TDesignImageList::ilBibleView, 1, "format-justify-fill", nullptr},         // paragraph reading mode
    {TDesignImageList::ilBibleView, 2, "insert-footnote", nullptr},             // footnotes
    {TDesignImageList::ilBibleView, 3, "edit-comment", nullptr},                // commentary links
    {TDesignImageList::ilBibleView, 4, "go-previous", nullptr},                 // back
    {TDesignImageList::ilBibleView, 5, "go-next", nullptr},                     // forward
    {TDesignImageList::ilBibleView, 7, "document-edit", nullptr},               // edit links
    {TDesignImageList::ilBibleView, 10, "sidebar-expand-right", nullptr},       // margin
    {TDesignImageList::ilBibleView, 11, "view-split-left-right", nullptr},      // compare version
    {TDesignImageList::ilBibleView, 12, "draw-highlight", nullptr},             // apply markup again
    // The results panel's toolbar.
    {TDesignImageList::ilVerseListView, 0, "edit-comment", nullptr},            // commentary links
    {TDesignImageList::ilVerseListView, 1, "documentation", nullptr},           // book reference links
    {TDesignImageList::ilVerseListView, 2, "insert-footnote", nullptr},         // footnotes
    {TDesignImageList::ilVerseListView, 4, "document-edit", nullptr},           // edit links
    {TDesignImageList::ilVerseListView, 5, "edit-copy-path", nullptr},          // copy references
    {TDesignImageList::ilVerseListView, 6, "edit-copy", nullptr},               // copy all verses
    {TDesignImageList::ilVerseListView, 7, "view-split-left-right", nullptr},   // compare version
    {TDesignImageList::ilVerseListView, 8, "view-statistics", nullptr},         // search information
    // The audio bars.
    {TDesignImageList::ilAudio, 0, "media-seek-backward", nullptr},             // step back, no timing
    {TDesignImageList::ilAudio, 1, "media-skip-forward", nullptr},              // step forward, timing
    {TDesignImageList::ilAudio, 2, "media-seek-forward", nullptr},              // step forward, no timing
    {TDesignImageList::ilAudio, 4, "media-playback-pause", nullptr},            // pause
    {TDesignImageList::ilAudio, 5, "media-playback-start", nullptr},            // play
    {TDesignImageList::ilAudio, 7, "media-skip-backward", nullptr},             // step back, timing
    {TDesignImageList::ilAudio, 8, "media-playback-stop", nullptr},             // stop
    // Tabs of user-editable modules.
    {TDesignImageList::ilTabs, 0, "document-edit", nullptr},
    // Our own toolbar additions.
    {TDesignImageList::ilPanelExtras, peiPanelConfiguration, "configure", nullptr},
    {TDesignImageList::ilPanelExtras, peiTodaysProverb, "view-calendar-day", nullptr},
    // The book panel's toolbar.
    {TDesignImageList::ilDictView, 0, "go-previous", nullptr},                  // back
    {TDesignImageList::ilDictView, 1, "go-next", nullptr},                      // forward
    {TDesignImageList::ilDictView, 3, "help-contents", nullptr},                // topic guide
    {TDesignImageList::ilDictView, 4, "document-new", nullptr},                 // new entry
    {TDesignImageList::ilDictView, 5, "document-edit", nullptr},                // edit entry
    {TDesignImageList::ilDictView, 6, "edit-delete", nullptr},                  // delete entry
    {TDesignImageList::ilDictView, 7, "edit-find", nullptr},                    // quick search
    // The commentary panel's toolbar.
    {TDesignImageList::ilCommentaryView, 0, "go-previous", nullptr},              // back
    {TDesignImageList::ilCommentaryView, 1, "go-next", nullptr},                  // forward
    {TDesignImageList::ilCommentaryView, 5, "view-list-details", nullptr},        // verse guide
    {TDesignImageList::ilCommentaryView, 6, "document-edit", nullptr},            // edit comment
    {TDesignImageList::ilCommentaryView, 8, "edit-clear", nullptr},               // clear comment
    {TDesignImageList::ilCommentaryView, 10, "edit-find", nullptr},               // quick search
    // The module chooser's buttons.
    {TDesignImageList::ilResourceChooser, 1, "view-visible", nullptr},            // shows its tab
    {TDesignImageList::ilResourceChooser, 2, "document-edit", nullptr},           // user-editable
};
// clang-format on

const TThemeIconEntry* Find(TDesignImageList list, int index)
{
    for (const TThemeIconEntry& entry : kTable)
        if (entry.List == list && entry.Index == index)
            return &entry;
    return nullptr;
}

} // namespace

QList<TThemeIconEntry> ThemeIconTable()
{
    return QList<TThemeIconEntry>(std::begin(kTable), std::end(kTable));
}

QString ThemeIconName(TDesignImageList list, int index)
{
    const TThemeIconEntry* entry = Find(list, index);
    if (!entry || (entry->OwnPicture && *entry->OwnPicture))
        return QString();
    return QString::fromLatin1(entry->ThemeName);
}

QIcon ThemeIcon(TDesignImageList list, int index)
{
    const TThemeIconEntry* entry = Find(list, index);
    if (!entry)
        return QIcon();
    if (entry->OwnPicture && *entry->OwnPicture)
        return QIcon(QString::fromLatin1(entry->OwnPicture));
    return QIcon::fromTheme(QString::fromLatin1(entry->ThemeName));
}

QList<QIcon> ThemeImageList(TDesignImageList list)
{
    int count = 0;
    for (const TThemeIconEntry& entry : kTable)
        if (entry.List == list)
            count = std::max(count, entry.Index + 1);
    QList<QIcon> images(count);
    for (int i = 0; i < count; ++i)
        images[i] = ThemeIcon(list, i);
    return images;
}

void ApplyProgramIconTheme()
{
    // The offscreen and minimal platforms search only the resources; the installed themes live in
    // the system's data folders.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
    // "hicolor" is the base every theme inherits, not a theme of its own: it holds no action icons.
    const QString named = QIcon::themeName();
    if (named.isEmpty() || named == QLatin1String("hicolor"))
        QIcon::setThemeName(QString::fromLatin1(kProgramIconTheme));
    QIcon::setFallbackThemeName(QString::fromLatin1(kProgramIconTheme));
}
