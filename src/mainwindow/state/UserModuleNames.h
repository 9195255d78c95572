#pragma once

// The rules for the title and abbreviation a user gives a book or commentary of his own, when he
// creates, renames or imports one.

#include <QString>
#include <QStringList>

#include <vector>

/// `Text` with the letters A to Z lowered and every other character kept: the sort key of books and
/// commentaries and the case rule of module names.
QString LowerAsciiLetters(QString Text);

/// The names a module already holds: a Bible's long and short title, a book's or commentary's title
/// and short title.
struct TTakenModuleName
{
    QString Title;
    QString ShortTitle;
};

/// What the names are checked against.
struct TModuleNameContext
{
    /// Every open module but the one being renamed.
    std::vector<TTakenModuleName> Taken;
    /// The names of the files in the user module folder, but the renamed module's own file.
    QStringList UserFolderFiles;
};

/// The most bytes of UTF-8 a module title and abbreviation can hold in the module header.
inline constexpr int kMaxModuleTitleBytes = 60;
inline constexpr int kMaxModuleAbbreviationBytes = 10;

/// The messages that refuse `Title` and `Abbreviation` (both already trimmed), joined by blank lines;
/// empty when both are usable. A name equal to a name of `Context.Taken` (letters A to Z compared
/// without case) is taken; an abbreviation names the module's file, so it may hold no file-name
/// punctuation and no control character, and no file of the user folder may carry it as its
/// name with a module extension.
QString CheckModuleNames(const QString& Title, const QString& Abbreviation, const TModuleNameContext& Context);
