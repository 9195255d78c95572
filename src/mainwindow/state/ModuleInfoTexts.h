#pragma once

// The texts of the information window for one module and for the list of installed modules. Module
// titles are escaped where they go into HTML; a module's own author detail is its HTML and goes in as
// it is.

#include "platform/DateTime.h"

#include <QString>

#include <vector>

class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;

/// What the information window shows about a module, taken from the module.
struct TModuleInfoFacts
{
    QString ShortTitle;
    QString Title;
    /// The header hash matches the seed of the program's own modules.
    bool BuiltByMaker = false;
    /// The header hash matches the seed of user-editable modules (books and commentaries only).
    bool UserEditable = false;
    /// A user module whose file lacks its owner's write permission.
    bool ReadOnlyFile = false;
    /// The file's last-write time (UTC); 0 when unknown.
    TDateTime BuildTime = 0;
    QString AuthorDetail;
};

TModuleInfoFacts BibleInfoFacts(const TQVBibleModule& Bible);
TModuleInfoFacts ResourceInfoFacts(const TQVDictionaryModule& Resource);

/// The arguments of `ShowInfoWindow`.
struct TModuleInfoPage
{
    /// "[short title] title", plain text (the window's caption).
    QString Caption;
    /// The notice lines, HTML.
    QString SubCaption;
    /// The author detail, HTML.
    QString Body;
};

TModuleInfoPage ModuleInfoPage(const TModuleInfoFacts& Facts);

/// The list of installed modules, HTML: every Bible, book and commentary as "[short title] title",
/// then the user-editable books and commentaries; "(None)" under an empty heading.
QString InstalledModulesText(const std::vector<TQVBibleModule*>& Bibles,
                             const std::vector<TQVDictionaryModule*>& Books,
                             const std::vector<TQVCommentaryModule*>& Commentaries);
