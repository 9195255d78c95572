#pragma once

#include <vector>

class QMenu;
class TFrameBibleView;
class TFrameCommentView;
class TFrameDictView;
class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;

/// What the module chooser (`TFormResourceChooser`) asks of the window that made it: the module
/// lists it shows, the panels a chosen module opens in, the module information windows, and the User
/// menu's commands on the user's own books and commentaries. User-interface thread only.
class TResourceChooserHost
{
public:
    virtual ~TResourceChooserHost() = default;

    /// The library's Bibles, books and commentaries, in the order the chooser lists them; the KJV
    /// Bible (its tab always shows), or null.
    virtual const std::vector<TQVBibleModule*>& Bibles() const = 0;
    virtual const std::vector<TQVDictionaryModule*>& Dictionaries() const = 0;
    virtual const std::vector<TQVCommentaryModule*>& Commentaries() const = 0;
    virtual TQVBibleModule* KJVBible() const = 0;

    /// The panels of the three kinds of module.
    virtual TFrameBibleView* FrameBible() const = 0;
    virtual TFrameDictView* FrameDict() const = 0;
    virtual TFrameCommentView* FrameComment() const = 0;

    /// Opens the module information window of a Bible, or of a book or commentary.
    virtual void ShowBibleAuthorDetail(TQVBibleModule* Bible) = 0;
    virtual void ShowResourceAuthorDetail(TQVDictionaryModule* Resource) = 0;

    /// The library's number of `Module` (a commentary as `TQVCommentaryModule*`): the tag of its items
    /// in the User menu's submenus; -1 when the library does not hold it.
    virtual int ModuleNum(const void* Module) const = 0;
    /// The User menu's submenus of the user's books or, with `Commentary`, of his commentaries: rename,
    /// delete, print the entire module and export it to a file.
    virtual QMenu* RenameUserModuleMenu(bool Commentary) const = 0;
    virtual QMenu* DeleteUserModuleMenu(bool Commentary) const = 0;
    virtual QMenu* PrintUserModuleMenu(bool Commentary) const = 0;
    virtual QMenu* ExportUserModuleMenu(bool Commentary) const = 0;
};
