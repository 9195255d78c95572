// The title and abbreviation rules of user modules: names taken by open modules, the module header's
// byte limits, file-name punctuation and control characters, and files already in the user folder.

#include "mainwindow/state/UserModuleNames.h"

#include <gtest/gtest.h>

namespace {

// %1 receives the name as the user typed it, not as the open module spells it: "king JAMES
// version" is quoted back unchanged.
const QString kTakenTitle = QStringLiteral(
    "A module with the title or abbreviation %1 already exists. Please specify a different title.");
const QString kTakenAbbreviation = QStringLiteral(
    "A module with the title or abbreviation %1 already exists. Please specify a different abbreviation.");
const QString kNoTitle = QStringLiteral("Please specify a title.");
const QString kNoAbbreviation = QStringLiteral("Please specify an abbreviation.");
// One message covers spaces, path separators and dots, so "A B", "a/b" and ".." are all refused
// with the same text.
const QString kPunctuation =
    QStringLiteral("Abbreviations may not contain spaces or the following characters: #?*%<>:'\"/\\|.,&");
// The limit counts encoded bytes, not characters: 30 letters of 2 bytes make 60 and pass, while 31
// make 62 and fail.
const QString kTitleTooLong = QStringLiteral("The title is too long: it may hold at most 60 bytes of UTF-8 text.");
const QString kAbbreviationTooLong =
    QStringLiteral("The abbreviation is too long: it may hold at most 10 bytes of UTF-8 text.");
const QString kControl = QStringLiteral("Titles and abbreviations may not contain control characters.");

// One pair of names with the messages it must cause; an empty list means that the pair is
// accepted.
struct TNameCase
{
    const char* Name;
    QString Title;
    QString Abbreviation;
    QStringList Messages; ///< in the order shown
};

// Each pair in Taken is the title and abbreviation of an open module. A new name is held against
// both halves: the title "KJV" is refused because it is an abbreviation there.
TModuleNameContext Context()
{
    TModuleNameContext context;
    context.Taken = {{QStringLiteral("King James Version"), QStringLiteral("KJV")},
                     {QStringLiteral("Matthew Henry"), QStringLiteral("MHC")},
                     {QStringLiteral("Ärzte"), QStringLiteral("Äz")}};
    // Two module files of different kinds, with extensions in different case, and one ordinary
    // file. Only the part before the extension is compared, without case, so "broken" and "Old"
    // clash while "notes" stays free, as a .txt file is no module.
    context.UserFolderFiles = {QStringLiteral("Broken.qv5cmty"), QStringLiteral("notes.txt"),
                               QStringLiteral("Old.QV6BOOK")};
    return context;
}

} // namespace

// The order of messages is part of what is checked: those about the title come before those about
// the abbreviation, and punctuation comes before length.
TEST(UserModuleNames, NamesAreRefusedWithEveryReasonInOrder)
{
    // This letter takes 2 bytes in UTF-8, which lets the cases tell bytes from characters. In the
    // last case "a.b" and five of them make 3 + 10 = 13 bytes, over the limit of 10, though only 8
    // characters.
    const QString e = QString(QChar(0xE9));
    const TNameCase cases[] = {
        {"usable", QStringLiteral("My Notes"), QStringLiteral("MyN"), {}},
        {"title taken, letters A-Z without case", QStringLiteral("king JAMES version"), QStringLiteral("New"),
         {kTakenTitle.arg(QStringLiteral("king JAMES version"))}},
        {"abbreviation taken by a title", QStringLiteral("Fine"), QStringLiteral("mhc"),
         {kTakenAbbreviation.arg(QStringLiteral("mhc"))}},
        // Only A to Z are compared without case: another letter in the other case is another name.
        {"other letters keep their case", QStringLiteral("ärzte"), QStringLiteral("äz"), {}},
        {"both empty", QString(), QString(), {kNoTitle, kNoAbbreviation}},
        {"space", QStringLiteral("T"), QStringLiteral("A B"), {kPunctuation}},
        {"path separator", QStringLiteral("T"), QStringLiteral("a/b"), {kPunctuation}},
        {"dot dot", QStringLiteral("T"), QStringLiteral(".."), {kPunctuation}},
        {"backslash", QStringLiteral("T"), QStringLiteral("a\\b"), {kPunctuation}},
        {"title of 60 bytes", QString(30, QChar(0xE9)), QStringLiteral("T"), {}},
        {"title of 62 bytes in 31 characters", QString(31, QChar(0xE9)), QStringLiteral("T"), {kTitleTooLong}},
        {"abbreviation of 10 bytes", QStringLiteral("T"), QString(5, QChar(0xE9)), {}},
        {"abbreviation of 12 bytes in 6 characters", QStringLiteral("T"), QString(6, QChar(0xE9)),
         {kAbbreviationTooLong}},
        {"control character in the title", QStringLiteral("My\tNotes"), QStringLiteral("T"), {kControl}},
        {"control character in the abbreviation", QStringLiteral("T"), QStringLiteral("A") + QChar(0x7F), {kControl}},
        {"unopened file in the user folder", QStringLiteral("T"), QStringLiteral("broken"),
         {QStringLiteral("The user module folder already holds a file named Broken.qv5cmty. Please specify a "
                         "different abbreviation.")}},
        {"unopened file of the other kind and version", QStringLiteral("T"), QStringLiteral("Old"),
         {QStringLiteral("The user module folder already holds a file named Old.QV6BOOK. Please specify a "
                         "different abbreviation.")}},
        {"other files do not count", QStringLiteral("T"), QStringLiteral("notes"), {}},
        {"several reasons", QStringLiteral("KJV"), QStringLiteral("a.b") + e + e + e + e + e,
         {kTakenTitle.arg(QStringLiteral("KJV")), kPunctuation, kAbbreviationTooLong}},
    };
    // The function returns one text with a blank line between reasons. An empty list joins to an
    // empty string, so accepted names must return no text. The context is built anew for each
    // case, and the case name is printed on failure because the texts alone may not identify it.
    for (const TNameCase& c : cases)
        EXPECT_EQ(CheckModuleNames(c.Title, c.Abbreviation, Context()), c.Messages.join(QStringLiteral("\n\n")))
            << c.Name;
}
