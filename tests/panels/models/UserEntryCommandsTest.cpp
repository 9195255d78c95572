// The commands that change user books and commentaries from the panels: the questions they ask, the
// titles they refuse, what they save, and that a refused or failed command leaves the file as it was.
// On modules built in a temporary folder over the tiny test Bible.

#include "panels/models/UserEntryCommands.h"
#include "fixtures/FakeEditor.h"
#include "fixtures/FakeMainServices.h"
#include "fixtures/ResourceFixture.h"
#include "modules/resource/QVDictionaryModule.h"
#include "panels/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

using namespace ResourceFixture;

namespace {

// Keeps the module's own order, so a position in the result is also the entry index that the
// commands take.
QStringList Titles(const TQVDictionaryModule& module)
{
    QStringList titles;
    for (int i = 0; i < module.EntryTitles().Count(); ++i)
        titles << module.EntryTitles()[i];
    return titles;
}

enum class TCommand
{
    cNew,
    cRename,
    cDelete,
};

// One run of a command: what the user answers and whether the disk is full, then the result,
// titles and log that must follow.
struct TBookCase
{
    const char* Name;
    TCommand Command;
    const char* Entry; ///< the entry shown (rename, delete)
    // One answer per question, in the order asked; nullopt cancels. A refused title leads to
    // another question, so such a case needs a further answer to end.
    std::vector<std::optional<QString>> Answers;
    bool Yes;
    bool DiskFull;
    TEntryCommandResult Result;
    // Because empty means unchanged, a case that removes the last remaining entry cannot be
    // expressed with this field.
    QStringList TitlesAfter; ///< empty: as before, and the file unchanged
    QStringList ExpectedLog; ///< lines the log must hold, in this order (others may come between)
};

// Both strings stand above the table because objects at namespace scope in one file are
// initialised in the order of their definition, and the table copies them.
const QString kDuplicate =
    QStringLiteral("Error Mine already contains an entry by that title. Please enter a different title.");
// The part after the last bar is the text offered in the input field: nothing at first, then the
// refused answer, as in kNewCaption + "GRACE". Log lines are compared by their beginning, so this
// caption alone also matches a question with some text offered.
const QString kNewCaption = QStringLiteral("Ask Create New Entry: Mine|Enter the title of the new entry:|");

// The two flags in each row are Yes and then DiskFull. The titles are ordered without regard to
// case, which puts "Moses" between "grace" and "Promises" and moves a renamed "abraham" behind
// them as "Zion".
const TBookCase kBookCases[] = {
    {"NewEntryTrimmedAtItsPlace",
     TCommand::cNew,
     "",
     {QStringLiteral("  Moses ")},
     false,
     false,
     TEntryCommandResult::ecrSaved,
     {"abraham", "grace", "Moses", "Promises"},
     {kNewCaption, "BeginSave", "EndSave"}},
    // A title differing only in letter case is another entry's: refused, asked again with the answer.
    {"NewEntryOfATakenTitleAsksAgain",
     TCommand::cNew,
     "",
     {QStringLiteral("GRACE"), QStringLiteral("Isaac")},
     false,
     false,
     TEntryCommandResult::ecrSaved,
     {"abraham", "grace", "Isaac", "Promises"},
     {kNewCaption, kDuplicate, kNewCaption + "GRACE", "BeginSave"}},
    {"NewEntryWithAnEmptyTitleIsRefused",
     TCommand::cNew,
     "",
     {QStringLiteral("   "), std::nullopt},
     false,
     false,
     TEntryCommandResult::ecrCancelled,
     {},
     {kNewCaption, "Error An entry title cannot be empty.", kNewCaption}},
    {"NewEntryCancelled",
     TCommand::cNew,
     "",
     {std::nullopt},
     false,
     false,
     TEntryCommandResult::ecrCancelled,
     {},
     {kNewCaption}},
    // The module layer's own message; the old file stays.
    {"NewEntryOnAFullDiskFails",
     TCommand::cNew,
     "",
     {QStringLiteral("Moses")},
     false,
     true,
     TEntryCommandResult::ecrFailed,
     {},
     {"BeginSave", "EndSave", "Error "}},
    {"RenameChangingOnlyTheCase",
     TCommand::cRename,
     "abraham",
     {QStringLiteral("Abraham")},
     false,
     false,
     TEntryCommandResult::ecrSaved,
     {"Abraham", "grace", "Promises"},
     {"Ask Rename Entry in Mine|Enter the new title for \"abraham\"|abraham", "BeginSave"}},
    {"RenameMovesTheEntry",
     TCommand::cRename,
     "abraham",
     {QStringLiteral("Zion")},
     false,
     false,
     TEntryCommandResult::ecrSaved,
     {"grace", "Promises", "Zion"},
     {"BeginSave", "EndSave"}},
    {"RenameToTheSameTitleChangesNothing",
     TCommand::cRename,
     "grace",
     {QStringLiteral(" grace ")},
     false,
     false,
     TEntryCommandResult::ecrCancelled,
     {},
     {"Ask Rename Entry in Mine|Enter the new title for \"grace\"|grace"}},
    {"RenameToAnotherEntrysTitleIsRefused",
     TCommand::cRename,
     "grace",
     {QStringLiteral("promises"), std::nullopt},
     false,
     false,
     TEntryCommandResult::ecrCancelled,
     {},
     {kDuplicate, "Ask Rename Entry in Mine|Enter the new title for \"grace\"|promises"}},
    {"RenameToAnEmptyTitleIsRefused",
     TCommand::cRename,
     "grace",
     {QStringLiteral(""), std::nullopt},
     false,
     false,
     TEntryCommandResult::ecrCancelled,
     {},
     {"Error An entry title cannot be empty."}},
    {"DeleteNeedsYes",
     TCommand::cDelete,
     "grace",
     {},
     false,
     false,
     TEntryCommandResult::ecrCancelled,
     {},
     {"Confirm Confirm|Delete grace from My Module:\n\nAre you sure?"}},
    {"DeleteWithYes",
     TCommand::cDelete,
     "grace",
     {},
     true,
     false,
     TEntryCommandResult::ecrSaved,
     {"abraham", "Promises"},
     {"Confirm Confirm|Delete grace from My Module:\n\nAre you sure?", "BeginSave", "EndSave"}},
    {"DeleteOnAFullDiskFails",
     TCommand::cDelete,
     "grace",
     {},
     true,
     true,
     TEntryCommandResult::ecrFailed,
     {},
     {"BeginSave", "EndSave", "Error "}},
};

class UserBookCommands : public ::testing::TestWithParam<TBookCase>, public TResourceTestBase
{
};

TEST_P(UserBookCommands, AskCheckAndSave)
{
    const TBookCase& c = GetParam();
    // Three entries already in caseless order; "Promises" has no text. The module is rebuilt for
    // each case, so no case sees the changes of another.
    const QString path = BuildMine(Folder(), false,
                                   Entries({{QStringLiteral("abraham"), QStringLiteral("<p>Father.</p>")},
                                            {QStringLiteral("grace"), QStringLiteral("<p>Favour.</p>")},
                                            {QStringLiteral("Promises"), std::nullopt}}),
                                   true, Bible.get());
    auto book = OpenModule(path, false);
    const QStringList before = Titles(*book);
    // Titles and file bytes are taken before the command runs, as the measure for refused and
    // failed commands.
    const QByteArray bytes = ReadFileBytes(path);

    TScriptedPrompts prompts;
    prompts.Answers.assign(c.Answers.begin(), c.Answers.end());
    prompts.Yes = c.Yes;
    prompts.DiskFull = c.DiskFull;
    // The match is exact and case-sensitive. For a new entry the name is empty, which gives -1,
    // and that branch does not use the index.
    const int entry = before.indexOf(QLatin1String(c.Entry));
    TEntryCommandOutcome outcome;
    switch (c.Command) {
    case TCommand::cNew:
        outcome = NewBookEntry(*book, prompts);
        break;
    case TCommand::cRename:
        outcome = RenameBookEntry(*book, entry, prompts);
        break;
    case TCommand::cDelete:
        outcome = DeleteBookEntry(*book, entry, prompts);
        break;
    }

    EXPECT_EQ(outcome.Result, c.Result);
    // The expected lines must appear in this order, with others allowed between them. The search
    // resumes after the last hit, so a line expected twice, like the caption in the empty title
    // case, needs two separate log lines.
    int from = 0;
    for (const QString& line : c.ExpectedLog) {
        int found = -1;
        // A match on the beginning is enough, except that a bare "Error " must be followed by a
        // message: 6 is the length of that prefix, so an error without text does not count.
        for (int i = from; i < prompts.Log.size() && found < 0; ++i)
            if (prompts.Log[i].startsWith(line) &&
                (line != QLatin1String("Error ") || prompts.Log[i].size() > 6))
                found = i;
        // Stopping here matters for the next step too: going on with -1 would set the start back
        // to 0 and lose the order.
        ASSERT_GE(found, 0) << qPrintable(line) << "\nin\n" << qPrintable(prompts.Log.join('\n'));
        from = found + 1;
    }
    if (c.TitlesAfter.isEmpty()) {
        // The object in memory is checked as well as the file, so a failed save has to take back
        // the change to the titles.
        EXPECT_EQ(Titles(*book), before);
        EXPECT_EQ(ReadFileBytes(path), bytes);
        // Compares whole log lines: the general message about saving must not appear on top of the
        // module's own error.
        EXPECT_FALSE(prompts.Log.contains(QStringLiteral("Error ") + kUnableToSaveFormat.arg("Mine")));
    } else {
        EXPECT_EQ(Titles(*book), c.TitlesAfter);
        // What a reader of the file sees is what the object shows.
        EXPECT_EQ(Titles(*OpenModule(path, false)), c.TitlesAfter);
        // The outcome gives the place after sorting, for example 2 for "Moses" and 2 for "Zion".
        // After a deletion there is no entry left to look up.
        if (c.Command != TCommand::cDelete)
            EXPECT_EQ(book->EntryTitles()[outcome.Entry], outcome.Title);
    }
    // The fixed text fits because every rename that saves starts from "abraham"; a saved rename of
    // another entry would need its own expected text.
    if (c.Command == TCommand::cRename && outcome.Result == TEntryCommandResult::ecrSaved)
        EXPECT_EQ(book->GetEntryText(outcome.Entry),
                  QStringLiteral("<p>Father.</p>")); // the text moved along
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Sequences, UserBookCommands, ::testing::ValuesIn(kBookCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class UserCommentaryCommands : public ::testing::Test, public TResourceTestBase
{
};

TEST_F(UserCommentaryCommands, ClearingAskedAndConfirmedRemovesTheComment)
{
    auto commentary = CommentaryOnGen1v2();
    const int gen1v2 = 1; // 0-based verse of Gen 1:2
    TScriptedPrompts prompts;
    // No answer has been set yet and the command is cancelled, so the prompts do not confirm
    // unless told to.
    EXPECT_EQ(ClearCommentaryEntry(*commentary, gen1v2, *Bible, prompts).Result,
              TEntryCommandResult::ecrCancelled);
    EXPECT_TRUE(commentary->EntryExists(gen1v2));
    // value(0) gives an empty string for an empty log, so a missing question fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(
        prompts.Log.value(0),
        "Confirm Confirmation|Are you sure you want to permanently delete Gen 1:2 from user commentary Cmt?");

    prompts.Yes = true;
    EXPECT_EQ(ClearCommentaryEntry(*commentary, gen1v2, *Bible, prompts).Result,
              TEntryCommandResult::ecrSaved);
    EXPECT_FALSE(commentary->EntryExists(gen1v2));
    EXPECT_EQ(commentary->EntryTitles().Count(), 0);

    // Nothing more to clear: no question.
    prompts.Log.clear();
    // Yes is still set, so the cancelled result comes from the missing comment and not from the
    // answer.
    EXPECT_EQ(ClearCommentaryEntry(*commentary, gen1v2, *Bible, prompts).Result,
              TEntryCommandResult::ecrCancelled);
    EXPECT_TRUE(prompts.Log.isEmpty());
}

TEST_F(UserCommentaryCommands, ReadOnlyModulesAreNeverAskedOrChanged)
{
    // The same list serves both modules: "Gen 1:2" is a verse for the commentary and an ordinary
    // title for the book.
    const TStringList entries = Entries({{QStringLiteral("Gen 1:2"), QStringLiteral("<p>Formless.</p>")}});
    // Both modules come from the same BuildMine helper, so separate folders keep one build from
    // landing on the file of the other.
    QDir().mkpath(PathOf("cmt"));
    QDir().mkpath(PathOf("book"));
    // The official hash seed is what makes these modules read-only; the book in the cases above is
    // built without naming a seed and can be changed.
    auto commentary =
        OpenModule(BuildMine(PathOf("cmt"), true, entries, true, Bible.get(), kHashSeedOfficial), true);
    auto book =
        OpenModule(BuildMine(PathOf("book"), false, entries, true, Bible.get(), kHashSeedOfficial), false);
    // If either module could be written, the cancelled results below would say nothing about
    // read-only modules, so the test stops here.
    ASSERT_TRUE(commentary->IsReadOnly());
    ASSERT_TRUE(book->IsReadOnly());
    TScriptedPrompts prompts;
    // With a title and a Yes ready, a command that got as far as asking could go through.
    // Cancelled results and an empty log therefore show that the read-only check comes before the
    // first question.
    prompts.Answers = {QStringLiteral("New")};
    prompts.Yes = true;
    EXPECT_EQ(NewBookEntry(*book, prompts).Result, TEntryCommandResult::ecrCancelled);
    EXPECT_EQ(RenameBookEntry(*book, 0, prompts).Result, TEntryCommandResult::ecrCancelled);
    EXPECT_EQ(DeleteBookEntry(*book, 0, prompts).Result, TEntryCommandResult::ecrCancelled);
    // The cast is valid because this module was opened as a commentary. Index 1 is Gen 1:2, which
    // has a comment, so there would be something to clear.
    EXPECT_EQ(ClearCommentaryEntry(static_cast<TQVCommentaryModule&>(*commentary), 1, *Bible, prompts).Result,
              TEntryCommandResult::ecrCancelled);
    EXPECT_TRUE(prompts.Log.isEmpty());
}

/// The enabled states of the edit and clear commands and of the book entry commands.
TEST_F(UserCommentaryCommands, CommandsAreEnabledOnlyForUserModulesWhileTheEditorIsHidden)
{
    // It is not passed to the functions below, yet their answers depend on its lists, as the last
    // check shows. It therefore has to exist for the whole test.
    TFakeMainServices main;
    auto commentary = CommentaryOnGen1v2();
    main.FCommentaries = {commentary.get()};
    // The same module also stands in for a user book, so one object serves both groups of
    // commands.
    main.FDictionaries = {commentary.get()};
    struct Case
    {
        const char* Name;
        int Entry;
        bool EditorExists;
        bool EditorVisible;
        bool Edit, Clear, AddEntry, ChangeEntry;
    };
    // Entry 1 is the commented verse, 5 a verse without a comment and -1 no selection. Adding an
    // entry needs no selection, whereas changing one does. A hidden editor gives the same answers
    // as none, and a visible one turns all four off.
    const Case cases[] = {
        {"comment", 1, false, false, true, true, true, true},
        {"empty verse: editing creates a comment", 5, false, false, true, false, true, true},
        {"nothing shown", -1, false, false, false, false, true, false},
        {"editor hidden", 1, true, false, true, true, true, true},
        {"editor visible", 1, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Lives for one pass of the loop, so a visible editor does not carry over into the next
        // case or the checks after the loop.
        std::optional<TFakeEditor> editor;
        if (c.EditorExists) {
            editor.emplace();
            editor->FVisible = c.EditorVisible;
        }
        EXPECT_EQ(CanEditComment(commentary.get(), c.Entry), c.Edit);
        EXPECT_EQ(CanClearComment(commentary.get(), c.Entry), c.Clear);
        EXPECT_EQ(CanAddBookEntry(commentary.get()), c.AddEntry);
        EXPECT_EQ(CanChangeBookEntry(commentary.get(), c.Entry), c.ChangeEntry);
    }
    // A null module is a permitted argument and simply disables the command.
    EXPECT_FALSE(CanEditComment(nullptr, 1));
    main.FCommentaries.clear();
    EXPECT_FALSE(CanEditComment(commentary.get(), 1)); // the main window has no commentaries
}

} // namespace
