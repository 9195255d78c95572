#pragma once

// The chrome the text panels share: hints, menu captions from module data, and actions made from
// the rows of a panel's action table. The actions' hints are short texts with an optional long part
// after "|" (for the status line), "\r" for line breaks and, in a few, bold markup; they are shown as
// rich-text tooltips.

#include <QKeySequence>
#include <QString>

class QAction;
class QWidget;

/// The tooltip of a hint: the part before "|", line breaks ("\r\n", "\r", "\n") as "<br>", marked as
/// rich text. The hint's markup is kept: callers escape plain texts from outside (module titles)
/// with PlainHintText first.
QString RichHint(const QString& hint);
/// The part after "|" (the status-line text); empty when there is none.
QString LongHint(const QString& hint);
/// A plain text (a module title) made safe to put into a hint: "&", "<" and ">" escaped; "|" is kept
/// out of the short part by turning it into a similar-looking character.
QString PlainHintText(const QString& text);
/// A menu caption made of a plain text (a module title): "&" would otherwise become a mnemonic; tabs
/// and line breaks become spaces.
QString MenuText(const QString& text);
/// The caption of a module's item in a menu of modules: its short title and its title, both in the
/// item's text (a tab would put the title into the shortcut column, which widens the whole menu by
/// the longest title), each cut to 100 characters.
QString ModuleMenuText(const QString& shortTitle, const QString& title);

/// One row of a panel's action table.
struct TPanelActionDef
{
    const char* Name; ///< the action's name, also the object name
    const char* Caption;
    const char* Hint; ///< short text with an optional long part (see RichHint); empty for none
    int Image;        ///< index in the panel's toolbar image list, -1 for none
    QKeySequence Shortcut;
    bool Checkable;
};

/// An action of `owner` made from a table row: caption, rich-text hint, status text, image index
/// (SetActionImageIndex) and a shortcut that acts while the focus is inside the owner.
QAction* NewPanelAction(QWidget* owner, const TPanelActionDef& def);
