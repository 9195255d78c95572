#pragma once

// The help window: the pages of the help folder in a browser view of their own, beside a contents tree
// made from the contents page, with back and forward, the contents and the index of topics, and a find
// box for the page shown. It works offline: it shows files of the help folder only; links to web and
// mail addresses go to the desktop's programs through the opener it is given.

#include <QUrl>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWebEngineView;

/// One window for all help pages (the main window keeps it and shows every topic in it). The contents
/// tree is read from the contents page when the window is made.
class THelpWindow : public QWidget
{
    Q_OBJECT

public:
    /// `Folder` is the help folder; `OpenOutside` opens a web or mail address a page links to.
    THelpWindow(const QString& Folder, std::function<void(const QUrl&)> OpenOutside,
                QWidget* parent = nullptr);
    ~THelpWindow() override;

    /// Shows `Page` of the help folder ("file.html" or "file.html#anchor") at that place, and brings
    /// the window forward.
    void ShowPage(const QString& Page);
    /// The address asked for last (by ShowPage, a link, the tree, back or forward).
    QUrl CurrentUrl() const;
    /// The help folder's page of `Url` with its anchor ("file.html#anchor"); empty for an address
    /// outside the folder.
    QString PageOf(const QUrl& Url) const;

    QTreeWidget* TreeContents = nullptr;
    QWebEngineView* View = nullptr;
    QLineEdit* EditFind = nullptr;
    QLabel* LabelFindResult = nullptr;
    QAction* ActionBack = nullptr;
    QAction* ActionForward = nullptr;
    QAction* ActionContents = nullptr;
    QAction* ActionIndex = nullptr;
    QAction* ActionFindNext = nullptr;
    QAction* ActionFindPrevious = nullptr;

private:
    void CreateControls();
    void CreateActions();
    void FillContents();
    /// Makes the line of `Url`'s page current (the line of its place on the page when there is one);
    /// none for a page the tree does not list.
    void SelectContentsItem(const QUrl& Url);
    void Find(bool Backward);
    bool InsideFolder(const QUrl& Url) const;

    QString FFolder; ///< canonical, with a trailing '/'
    std::function<void(const QUrl&)> FOpenOutside;
    QWidget* FSplitter = nullptr;
};
