#pragma once

#include "render/html/ViewLinkActions.h"

#include <QString>
#include <QUrl>

#include <functional>

class TFrameResourceView;

/// What following a link does outside the program, each replaceable so that tests record instead
/// of asking or opening. The defaults: a Yes/No question box over the view (No is the default
/// button), QDesktopServices::openUrl, and a message box.
struct TViewLinkShell
{
    /// Asks `Question`; true for Yes.
    std::function<bool(const QString& Question)> Confirm;
    /// Opens a web or mail address or a local file with the system's default program; false when no
    /// program could be started for it.
    std::function<bool(const QUrl& Url)> Open;
    /// Tells the user why a link cannot be followed.
    std::function<void(const QString& Message)> ShowMessage;
};

/// What the user reads when no program could be started to open `Target` (an address or a file).
QString NoProgramOpensText(const QString& Target);

/// Hands `Url` to the shell's Open; when no program takes it, tells the user so with the address (or
/// the file's path) through the shell's ShowMessage. True when a program was started.
bool OpenThroughShell(const QUrl& Url, const TViewLinkShell& Shell);

/// Opens the local file `Path` with its default program only when the file-link rules allow it
/// (FileOpenRefusal) and the user answers Yes to FileOpenQuestion (OpenThroughShell); true when it
/// was opened.
bool OpenLocalFileAfterQuestion(const QString& Path, const TViewLinkShell& Shell);

/// Does what a link clicked in an HTML view asks when it leaves the view (the main window's panels
/// and searches, the editor, the lexicons, the reference-links panel, outside addresses and files),
/// and shows the hover hint of the link under the mouse. The view keeps what concerns itself
/// (widgets, page links, its owner's events) and hands everything else here.
///
/// Reads the view's modules and page kind through its public interface at each call; the view owns
/// the handler and outlives it.
class TViewLinkHandler
{
public:
    explicit TViewLinkHandler(TFrameResourceView& View);

    /// Performs `Action` with the keys `Keys` held at the click. Kinds the view handles itself, and
    /// links whose module or entry index lies outside the lists as they are now, do nothing. A
    /// module that cannot be read is reported through the shell's ShowMessage.
    void Execute(const TViewLinkAction& Action, Qt::KeyboardModifiers Keys);

    /// Shows the hint of the link `Link` under the mouse as a rich-text tooltip next to the mouse, or
    /// hides it (an empty link, a link without a hint, `LeftButtonDown`, or a view that does not show,
    /// as once its window has closed). `Alt` is the Alt key's
    /// state for the owner's hover-click hint. A program link also goes to the main window's status
    /// text; an empty link clears it, and so does another link after a program link (the status text
    /// never names a link the mouse has left).
    void ShowHint(const TViewLinkAction& Action, bool Alt, bool LeftButtonDown);

    /// The hint (HTML) shown for the last link hovered; empty while none shows.
    const QString& Hint() const { return FHint; }

    TViewLinkShell& Shell() { return FShell; }

    /// Shows `Message` through the shell (a link that cannot be followed).
    void Report(const QString& Message) const;

private:
    void WidgetCommentary(const TViewLinkAction& Action, bool Shift);
    void BookRefs(const TViewLinkAction& Action);
    void OpenFile(const QString& Path);
    bool VerseTextShown() const;

    TFrameResourceView& FView;
    TViewLinkShell FShell;
    QString FHint;
    /// The status text holds the address of the program link this view's hint showed last.
    bool FStatusLinkShown = false;
};
