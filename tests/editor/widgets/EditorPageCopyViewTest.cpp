// The editor's copy of the design page, kept at the pauses in typing, in the engine: handed over piece
// by piece, it puts together the page's whole markup after every kind of change; it is not asked for
// again while the page reports no change; and its limit counts the markup it copies, not the text: a
// document over it keeps the copy before, reported older than the page with the moment it was taken.
#include "editor/html/EditorMarkup.h"
#include "editor/html/EditorSerializer.h"
#include "editor/widgets/EditorDesignView.h"
#include "editor/widgets/EditorPageCopy.h"

#include "PageShowsText.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

namespace {

/// A page in design mode with its copy, as the editor keeps it.
class EditorPageCopyView_ : public ::testing::Test
{
protected:
    void Load(const QString& Source)
    {
        FView.resize(700, 400);
        FView.show();
        FView.LoadSource(Source);
        FCopy.Reset(Source);
        ASSERT_TRUE(FView.WaitForDesignEditor());
        // The first copy, of the document as loaded, is asked for as the page loads.
        ASSERT_TRUE(WaitUntil([&] { return FCopy.Changes() == 0; }, 30000));
    }
    /// Runs `Edit` in the page as a change the page counts (an input event after it).
    void Change(const QString& Edit)
    {
        ASSERT_TRUE(
            FView
                .Evaluate(QStringLiteral("(() => {") + Edit +
                          QStringLiteral(";document.body.dispatchEvent(new InputEvent('input', {bubbles: "
                                         "true}));return true;})()"))
                .has_value())
            << Edit.toStdString();
        ASSERT_TRUE(FView.RefreshStatesNow());
    }
    /// Takes a copy as at a pause and waits for it.
    void TakeCopy()
    {
        FCopy.Take();
        EXPECT_TRUE(WaitUntil([&] { return FCopy.Changes() == FView.States().Changes; }, 30000));
    }
    QString PageMarkup() { return FView.DocumentMarkup().value_or(QStringLiteral("(no answer)")); }
    /// Counts the page's copies from now on (`window.copies`).
    void CountCopies()
    {
        ASSERT_TRUE(
            FView
                .Evaluate(QStringLiteral(
                    "window.copies = 0; const copy = qveditor.copy;"
                    "qveditor.copy = function () { ++window.copies; return copy.apply(this, arguments); };"
                    "true"))
                .has_value());
    }
    int Copies() { return FView.Evaluate(QStringLiteral("window.copies")).value_or(-1).toInt(); }

    TEditorDesignView FView;
    TEditorPageCopy FCopy{FView};
};

// The pieces of the copies, most of them handed over once, always make up the page's whole markup,
// whatever changed: text typed, nodes added, removed and moved, attributes of a piece and of the body,
// text and comments right in the body, a paragraph long enough to be gone into, and one that grows so.
TEST_F(EditorPageCopyView_, ThePiecesMakeUpTheWholeDocument)
{
    QString source = QStringLiteral("<p>First <b>bold</b> words.</p>text in the body<!-- a comment -->");
    for (int i = 0; i < 300; ++i)
        source +=
            QStringLiteral("<p id=\"p%1\">Paragraph %1 with <span class=\"w\">words</span> &amp; more.</p>")
                .arg(i);
    source += QStringLiteral("<p id=\"long\">") + QStringLiteral("<span>long</span> ").repeated(8000) +
              QStringLiteral("</p><table id=\"t\"><tr><td>cell</td></tr></table>");
    Load(source);
    EXPECT_EQ(FCopy.Markup(), PageMarkup());

    struct TEdit
    {
        const char* Name;
        const char* Script;
    };
    const TEdit edits[] = {
        {"typed in a paragraph", "const t = document.getElementById('p150').firstChild; t.data += 'typed';"},
        {"the editing command",
         "const r = document.createRange(); r.selectNodeContents(document.getElementById('p10'));"
         "r.collapse(false); getSelection().removeAllRanges(); getSelection().addRange(r);"
         "document.execCommand('insertText', false, ' more & <less>')"},
        {"a paragraph added", "const p = document.createElement('p'); p.textContent = 'new one';"
                              "document.body.insertBefore(p, document.getElementById('p200'))"},
        {"a paragraph removed", "document.getElementById('p201').remove()"},
        {"a paragraph moved", "document.body.appendChild(document.getElementById('p5'))"},
        {"an attribute of a piece", "document.getElementById('p100').setAttribute('align', 'center')"},
        {"an attribute of the body", "document.body.setAttribute('style', 'color: blue')"},
        {"text in the body split", "document.body.childNodes[1].splitText(4)"},
        {"a comment changed", "document.body.childNodes[3].data = ' changed '"},
        {"in the long paragraph", "document.getElementById('long').children[4000].textContent = 'changed'"},
        {"a span added to the long paragraph",
         "document.getElementById('long').appendChild(document.createElement('i'))"},
        {"a paragraph grown long",
         "document.getElementById('p250').innerHTML = '<span>grown</span> '.repeat(6000)"},
        {"in the grown paragraph", "document.getElementById('p250').firstChild.textContent = 'first'"},
        {"a table cell", "document.querySelector('#t td').textContent = 'new cell'"},
        {"the head", "document.head.appendChild(document.createElement('title')).textContent = 'T'"},
        {"the body replaced", "document.body.innerHTML = '<p>all new</p>' + '<p>x</p>'.repeat(100)"},
    };
    for (const TEdit& edit : edits) {
        SCOPED_TRACE(edit.Name);
        Change(QString::fromLatin1(edit.Script));
        TakeCopy();
        const QString page = PageMarkup();
        EXPECT_EQ(FCopy.Markup().size(), page.size());
        EXPECT_TRUE(FCopy.Markup() == page);
    }
    EXPECT_TRUE(WaitUntil([this] { return PageShowsText(FView); }));
    EXPECT_TRUE(SaveScreenshot(FView, QStringLiteral("editor-page-copy-after-changes")));
    // Written out, the copy is the page's text.
    const std::optional<TKeptText> kept = FCopy.Text(false);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Text, SerializeEditorDocument(EditorMarkupDocument(PageMarkup()), false));
    EXPECT_FALSE(kept->Stale);
}

TEST_F(EditorPageCopyView_, NotTakenAgainWhileNothingChanged)
{
    Load(QStringLiteral("<p>One paragraph.</p>"));
    CountCopies();
    FCopy.Take(); // the page reported no change since it was loaded
    Change(QStringLiteral("document.body.firstChild.textContent = 'Changed.'"));
    TakeCopy();
    EXPECT_EQ(Copies(), 1);
    FCopy.Take();
    FCopy.Take();
    ASSERT_TRUE(FView.RefreshStatesNow()); // an answer to the view comes after any copy asked for before
    EXPECT_EQ(Copies(), 1);
    // Asked all the same, the page answers nothing new.
    EXPECT_TRUE(
        FView.Evaluate(QStringLiteral("qveditor.copy(1e9, %1, %2)").arg(FCopy.Changes()).arg(1 + Copies()))
            .value_or(QStringLiteral("(no answer)"))
            .isNull());
}

// The copy's limit counts the markup it copies: attributes that hold no text count. Over the limit the
// copy before stays, reported older than the page with the moment it was taken; below it again, the
// next copy is whole.
TEST_F(EditorPageCopyView_, TheLimitCountsWhatIsCopied)
{
    QString source;
    for (int i = 0; i < 50; ++i)
        source += QStringLiteral("<p>Paragraph %1.</p>").arg(i);
    Load(source);
    FCopy.SetMaxLength(PageMarkup().size() + 1000);
    Change(QStringLiteral("document.body.firstChild.textContent = 'Kept words.'"));
    TakeCopy();
    const QDateTime taken = FCopy.Text(false)->Time;
    const QString before = FCopy.Markup();
    ASSERT_TRUE(before.contains(QStringLiteral("Kept words.")));

    // A few characters of text, with more markup than the limit.
    Change(QStringLiteral(
        "const p = document.createElement('p'); p.title = 'x'.repeat(2000); p.textContent = 'Lost';"
        "document.body.appendChild(p)"));
    const int changes = FView.States().Changes;
    ASSERT_LT(FView.Evaluate(QStringLiteral("document.body.textContent.length")).value_or(0).toInt(), 1000);
    FCopy.Take();
    ASSERT_TRUE(FView.RefreshStatesNow());
    EXPECT_LT(FCopy.Changes(), changes);
    EXPECT_EQ(FCopy.Markup(), before);
    const std::optional<TKeptText> kept = FCopy.Text(false);
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->Stale);
    EXPECT_EQ(kept->Time, taken);
    EXPECT_TRUE(kept->Text.contains(QStringLiteral("Kept words.")));
    EXPECT_FALSE(kept->Text.contains(QStringLiteral("Lost")));

    Change(QStringLiteral("document.body.lastChild.removeAttribute('title')"));
    TakeCopy();
    EXPECT_EQ(FCopy.Markup(), PageMarkup());
    EXPECT_TRUE(FCopy.Markup().contains(QStringLiteral("Lost")));
    EXPECT_FALSE(FCopy.Text(false)->Stale);
}

} // namespace
