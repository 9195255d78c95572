/*
 * Collects every objection to a user's title and abbreviation instead of stopping at the first, so
 * one call can report several problems. The tests run in a fixed order, which is also the order of
 * the paragraphs in the result. Names of open modules are compared with only A to Z lowered, while
 * file names go through Qt's case-insensitive comparison, so the two can differ on letters outside
 * ASCII.
 */
#include "mainwindow/state/UserModuleNames.h"

#include <algorithm>

namespace {

// CheckModuleNames spells these characters out again in its message, so a change here needs the
// same change there.
const QString kForbiddenAbbreviationChars = QStringLiteral(" \"#%<>:/\\|.,&*?'");
const QStringList kModuleExtensions = {QStringLiteral(".qv5book"), QStringLiteral(".qv5cmty"),
                                       QStringLiteral(".qv6book"), QStringLiteral(".qv6cmty")};

// Lowering never changes the length, so the size test rejects unequal names cheaply without losing
// a match.
bool SameName(const QString& a, const QString& b)
{
    return a.size() == b.size() && LowerAsciiLetters(a) == LowerAsciiLetters(b);
}

// Title and short title share one name space: a new title also collides with an existing short
// title. An empty name would match an empty short title, so callers test for empty first.
bool IsTaken(const QString& Name, const std::vector<TTakenModuleName>& Taken)
{
    return std::any_of(Taken.begin(), Taken.end(), [&Name](const TTakenModuleName& module) {
        return SameName(Name, module.Title) || SameName(Name, module.ShortTitle);
    });
}

bool HasControlCharacter(const QString& Text)
{
    return std::any_of(Text.begin(), Text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

/// The user folder's file that a module of this abbreviation would be, whatever its kind; empty when
/// none. File systems may ignore case, so case is ignored here too.
QString FileOfAbbreviation(const QString& Abbreviation, const QStringList& Files)
{
    // The abbreviation "Abc" matches a file "ABC.QV5BOOK", and the file's own spelling is returned
    // for the message.
    for (const QString& extension : kModuleExtensions)
        for (const QString& file : Files)
            if (file.compare(Abbreviation + extension, Qt::CaseInsensitive) == 0)
                return file;
    return {};
}

} // namespace

QString LowerAsciiLetters(QString Text)
{
    // Works on the by-value copy, so the caller's string stays as it was.
    for (QChar& c : Text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return Text;
}

QString CheckModuleNames(const QString& Title, const QString& Abbreviation, const TModuleNameContext& Context)
{
    QStringList messages;
    // Both places are filled by one two-argument arg call, so a title that itself contains "%2" is
    // not substituted again.
    const QString taken = QStringLiteral("A module with the title or abbreviation %1 already exists. Please "
                                         "specify a different %2.");
    if (!Title.isEmpty() && IsTaken(Title, Context.Taken))
        messages << taken.arg(Title, QStringLiteral("title"));
    if (Title.isEmpty())
        messages << QStringLiteral("Please specify a title.");
    if (Abbreviation.isEmpty())
        messages << QStringLiteral("Please specify an abbreviation.");
    if (!Abbreviation.isEmpty() && IsTaken(Abbreviation, Context.Taken))
        messages << taken.arg(Abbreviation, QStringLiteral("abbreviation"));
    if (std::any_of(Abbreviation.begin(), Abbreviation.end(),
                    [](QChar c) { return kForbiddenAbbreviationChars.contains(c); }))
        messages << QStringLiteral("Abbreviations may not contain spaces or the following characters: "
                                   "#?*%<>:'\"/\\|.,&");
    // The module header holds no more, and the abbreviation names the module's file.
    if (Title.toUtf8().size() > kMaxModuleTitleBytes)
        messages << QStringLiteral("The title is too long: it may hold at most %1 bytes of UTF-8 text.")
                        .arg(kMaxModuleTitleBytes);
    // Bytes count, not characters: five two-byte letters just fit into 10, four three-byte letters
    // make 12 and are refused.
    if (Abbreviation.toUtf8().size() > kMaxModuleAbbreviationBytes)
        messages << QStringLiteral("The abbreviation is too long: it may hold at most %1 bytes of UTF-8 text.")
                        .arg(kMaxModuleAbbreviationBytes);
    if (HasControlCharacter(Title) || HasControlCharacter(Abbreviation))
        messages << QStringLiteral("Titles and abbreviations may not contain control characters.");
    // An empty abbreviation would otherwise match a file named just ".qv5book".
    if (!Abbreviation.isEmpty())
        if (const QString file = FileOfAbbreviation(Abbreviation, Context.UserFolderFiles); !file.isEmpty())
            messages << QStringLiteral("The user module folder already holds a file named %1. Please specify "
                                       "a different abbreviation.")
                            .arg(file);
    return messages.join(QStringLiteral("\n\n"));
}
