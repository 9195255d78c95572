// The information window's texts: who built a module decides the notice, a read-only user file adds
// its line, the build time follows, and a module without details says so.

#include "mainwindow/state/ModuleInfoTexts.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

namespace {

// The expected texts are written out in full and compared whole, so a change of one space, tag or
// word in the page fails these tests.
const QString kThirdParty = QStringLiteral("This module was created by a third party. The authors and "
                                           "publishers of Orrindel are not responsible for "
                                           "the content of this module.");
const QString kUserEditable = QStringLiteral(
    "This is a user-editable module and was created by a third party. The authors and publishers of Orrindel "
    "are not responsible for the content of this module.");
// This text brings its own leading break, so the read-only case appends it straight to the notice,
// while the time line needs "<br><br>" in front.
const QString kReadOnly = QStringLiteral("<br><b>This module has been marked READ-ONLY in the file system. "
                                         "Editing functions are disabled for this "
                                         "module.</b>");

TEST(ModuleInfoTexts, NoticeFollowsWhoBuiltTheModule)
{
    // Month, day, minute and second have one digit each, so the expected line also checks the zero
    // padding: 5 March, 14:07:09 gives "2024-03-05 14:07:09".
    const TDateTime time = DateTimeFromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
    const QString timeLine = QStringLiteral("Module file time: 2024-03-05 14:07:09 UTC");
    struct Case
    {
        const char* Name;
        bool Maker, UserEditable, ReadOnlyFile;
        // Zero means no build time: the rows with 0 expect no time line, and for the maker's
        // module that leaves the sub-caption empty.
        TDateTime Time;
        QString SubCaption;
    };
    const Case cases[] = {
        {"maker, no time", true, false, false, 0, QString()},
        {"maker with time: no separator before it", true, false, false, time, timeLine},
        {"user-editable", false, true, false, time, kUserEditable + "<br><br>" + timeLine},
        {"user-editable, read-only file", false, true, true, 0, kUserEditable + kReadOnly},
        {"neither seed", false, false, false, time, kThirdParty + "<br><br>" + timeLine},
    };
    // Each row fills a new facts object, so no flag or time carries over from the row before.
    for (const Case& c : cases) {
        TModuleInfoFacts facts;
        facts.ShortTitle = QStringLiteral("KJV");
        facts.Title = QStringLiteral("King James");
        facts.BuiltByMaker = c.Maker;
        facts.UserEditable = c.UserEditable;
        facts.ReadOnlyFile = c.ReadOnlyFile;
        facts.BuildTime = c.Time;
        EXPECT_EQ(ModuleInfoPage(facts).SubCaption, c.SubCaption) << c.Name;
    }
}

TEST(ModuleInfoTexts, CaptionAndBody)
{
    TModuleInfoFacts facts;
    facts.ShortTitle = QStringLiteral("A&B");
    facts.Title = QStringLiteral("<Notes>");
    facts.BuiltByMaker = true;
    TModuleInfoPage page = ModuleInfoPage(facts);
    // The caption is plain text: the window escapes it where it goes into the page.
    EXPECT_EQ(page.Caption, QStringLiteral("[A&B] <Notes>"));
    // AuthorDetail has not been set yet, so the body is the placeholder.
    EXPECT_EQ(page.Body, QStringLiteral("<br>No additional details available."));
    // The page above was made before this assignment, so the function is called again; the markup
    // must come back unchanged, neither escaped nor joined to the placeholder.
    facts.AuthorDetail = QStringLiteral("<p>By <i>someone</i></p>");
    EXPECT_EQ(ModuleInfoPage(facts).Body, facts.AuthorDetail);
}

} // namespace
