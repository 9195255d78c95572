#pragma once

#include <QDate>
#include <QObject>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class TDlgBookmark;
class TDlgDevotionPick;
class TDlgTitleBmarks;
class TMain;

/// The main window's ten bookmarks (a Bible verse, a commentary entry or a book entry each, with a
/// title) and its morning and evening devotions: the Bookmarks and Devotional menus, their actions
/// and dialogs. The bookmarks live in the settings (`Properties.Bookmarks`, `BookmarkTitles`).
class TMainBookmarks : public QObject
{
    Q_OBJECT

public:
    explicit TMainBookmarks(TMain& Owner);
    ~TMainBookmarks() override;

    /// Adds the Devotional menu before `DevotionalBefore` and the Bookmarks menu before
    /// `BookmarksBefore` in the owner's menu bar.
    void CreateMenus(QAction* DevotionalBefore, QAction* BookmarksBefore);
    /// Adds the Bible panel's Today's Proverb to the Devotional menu (once the panels exist).
    void AddProverbItem(QAction* Proverb);

    /// The update handlers: captions from the slots and titles, and what is enabled.
    void UpdateActions();

    void SetBookmark(int Slot);
    void GoBookmark(int Slot);
    void ClearBookmark(int Slot);
    void ClearAllBookmarks();
    void SetTitles();
    /// Today's morning or evening reading.
    void TodaysDevotion(bool Morning);
    void PickDevotion();
    /// The reading filed under the day and time: the Bible panel moves to its verse and the
    /// devotional commentary, when open, shows the day's heading.
    void ShowDevotion(int Month, int Day, bool Morning);

    QMenu* BookmarksMenu = nullptr;
    QMenu* DevotionalMenu = nullptr;
    std::array<QAction*, 10> ActionGoBookmark{};
    std::array<QAction*, 10> ActionSetBookmark{};
    std::array<QAction*, 10> ActionClearBookmark{};
    QAction* ActionClearAllBookmarks = nullptr;
    QAction* ActionSetTitles = nullptr;
    QAction* ActionMornDevotion = nullptr;
    QAction* ActionEveDevotion = nullptr;
    QAction* ActionPickDevotion = nullptr;
    QAction* TodaysProverb2 = nullptr;

    /// Today's date for the devotions (tests set another day).
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

private:
    /// Index in the owner's commentaries of the first one titled `ShortTitle` exactly; -1 for none.
    int CommentaryIndex(const QString& ShortTitle) const;
    bool BookOpen(const QString& ShortTitle) const;
    QString Title(int Slot) const;

    TMain& FOwner;
    std::unique_ptr<TDlgBookmark> FBookmarkDialog;
    std::unique_ptr<TDlgTitleBmarks> FTitlesDialog;
    std::unique_ptr<TDlgDevotionPick> FDevotionDialog;
};
