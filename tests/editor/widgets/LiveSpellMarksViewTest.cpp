// The live spelling marks in the engine, on an editable page: the script's plain text matches what
// the checker is given, marks sit under their words in an overlay outside the body (so the saved
// document never holds them), follow edits and drop a word that changed; caret and selection use the
// same positions.
#include "editor/html/LiveSpellMarks.h"

#include "fixtures/FakeMainServices.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

TEST(LiveSpellMarksView, DrawnOutsideTheDocumentAndFollowingEdits)
{
    if (!FindDictionary())
        GTEST_SKIP() << "no en_US Hunspell dictionary (scripts/setup installs it)";
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    view.LoadGenericText(QStringLiteral("<p>Teh <b>qu</b>ick fox jumpped.</p><div>the the <i>end</i><br>Zzqxa "
                                        "&lt;tag&gt;</div>"));
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
    Eval(view, QStringLiteral("document.designMode = 'on';"));
    Eval(view, LiveSpellScript());
    Eval(view, LiveSpellScript()); // a second run changes nothing

    const QString text = Eval(view, QStringLiteral("orrindelSpell.text()")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("Teh quick fox jumpped.\nthe the end\nZzqxa <tag>"))) << qPrintable(text);

    TSpellChecker checker(FindDictionary(), {}, QString());
    const std::vector<TSpellRange> ranges = checker.Check(text, TSpellOptions());
    ASSERT_EQ(ranges.size(), 4u); // Teh, jumpped, the (repeated), Zzqxa
    EXPECT_EQ(Eval(view, SpellMarksCall(text, ranges)).toInt(), 4);

    const QString marks = QStringLiteral("document.querySelectorAll('[data-orrindel-spell] > div').length");
    EXPECT_GE(Eval(view, marks).toInt(), 4);
    EXPECT_EQ(Eval(view, QStringLiteral("document.body.querySelectorAll('[data-orrindel-spell]').length + "
                                        "(document.body.innerHTML.indexOf('orrindel') >= 0 ? 1 : 0)"))
                  .toInt(),
              0);
    // The first mark lies under "Teh": its left edge at the word's, its top at the word's bottom.
    const QVariantList place =
        Eval(view, QStringLiteral("(() => { orrindelSpell.select(0, 3);"
                                  "const w = getSelection().getRangeAt(0).getBoundingClientRect();"
                                  "const m = document.querySelector('[data-orrindel-spell] > div')"
                                  ".getBoundingClientRect();"
                                  "return [w.left, m.left, w.bottom, m.top]; })()"))
            .toList();
    ASSERT_EQ(place.size(), 4);
    EXPECT_NEAR(place[0].toDouble(), place[1].toDouble(), 1.0);
    EXPECT_NEAR(place[2].toDouble(), place[3].toDouble(), 3.0);
    WaitForEnginePaint(view);
    EXPECT_TRUE(SaveScreenshot(view, QStringLiteral("editor-live-spelling-marks")));

    // Caret and selection speak the same positions as the text.
    EXPECT_EQ(Eval(view, QStringLiteral("orrindelSpell.select(4, 5) && orrindelSpell.caret()")).toInt(), 4);
    EXPECT_EQ(Eval(view, QStringLiteral("getSelection().toString()")).toString(), QStringLiteral("quick"));

    // Typing over a marked word drops its mark; the others move along.
    const int before = Eval(view, marks).toInt();
    Eval(view, QStringLiteral("orrindelSpell.select(0, 3); document.execCommand('insertText', false, 'The');"));
    EXPECT_TRUE(WaitUntil([&] { return Eval(view, marks).toInt() == before - 1; }, 5000));
    EXPECT_TRUE(Eval(view, QStringLiteral("orrindelSpell.text()")).toString().startsWith(QStringLiteral("The quick")));

    // A text changed since it was read: marks whose word is no longer there are not drawn.
    EXPECT_EQ(Eval(view, SpellMarksCall(text, ranges)).toInt(), 3);
    Eval(view, QString::fromLatin1(kSpellMarksClearCall));
    EXPECT_TRUE(WaitUntil([&] { return Eval(view, marks).toInt() == 0; }, 5000));
}

} // namespace
