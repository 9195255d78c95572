// The verse export format dialog over the default library's KJV: controls set from the settings when
// shown, every style and option redrawing the preview at once (HTML in the view, plain text in the
// monospace memo), and the settings written only on OK.
#include "tools/widgets/DLGVerseFormat.h"

#include "fixtures/DefaultLibraryFixture.h"
#include "render/html/VerseFormat.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class DLGVerseFormat : public DefaultLibraryTest
{
protected:
    /// The text the HTML preview shows, once its page is complete.
    static QString PreviewText(TDLGVerseFormat& dialog)
    {
        TFrameResourceView& view = *dialog.HTMLPreview();
        EXPECT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));
        return Eval(view, u"document.body.innerText"_qs).toString().trimmed();
    }
    QString Expected(const TPropertiesFormatting& format, bool html) const
    {
        return FormatVerseSpan(TDLGVerseFormat::kPreviewFirstVerse, TDLGVerseFormat::kPreviewLastVerse, *FKJV,
                               format, html, false);
    }
};

TEST_F(DLGVerseFormat, OptionsChangeThePreviewAtOnce)
{
    Properties.ExportFormatProperties = TPropertiesFormatting();
    Properties.ExportFormatProperties.VerseExportStyle = 8;
    Properties.ExportFormatProperties.IncludeVersionTag = true;
    TDLGVerseFormat dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Verse Export Formatting"_qs);
    EXPECT_EQ(dialog.RGStyle()->checkedId(), 8);
    EXPECT_EQ(dialog.RGStyle()->button(8)->text(), u"I"_qs);
    EXPECT_TRUE(dialog.CheckBoxVersionTag()->isChecked());
    EXPECT_TRUE(dialog.CheckBoxBoldTags()->isChecked());
    EXPECT_FALSE(dialog.CheckBoxPlainText()->isChecked());
    EXPECT_FALSE(dialog.HelpButton()->isVisible());
    // HTML: the view shows, the memo does not.
    EXPECT_TRUE(dialog.HTMLPreview()->isVisible());
    EXPECT_FALSE(dialog.MemoPreview()->isVisible());
    QString shown = PreviewText(dialog);
    EXPECT_TRUE(shown.startsWith(u"John 1:1-13 (KJV)"_qs)) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(u" 2 The same was in the beginning with God."_qs)) << qPrintable(shown);
    WaitForEnginePaint(dialog);
    EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("verse-format-html")));

    // Style C: the reference follows the text.
    dialog.RGStyle()->button(2)->click();
    EXPECT_EQ(dialog.F().VerseExportStyle, 2);
    EXPECT_TRUE(WaitUntil([&] { return PreviewText(dialog).endsWith(u"(John 1:1-13 KJV)"_qs); }));

    // Plain text only: the memo shows the plain format in the system's monospace font.
    dialog.CheckBoxPlainText()->click();
    EXPECT_TRUE(dialog.F().PlainTextClipboard);
    EXPECT_TRUE(dialog.MemoPreview()->isVisible());
    EXPECT_FALSE(dialog.HTMLPreview()->isVisible());
    EXPECT_EQ(dialog.MemoPreview()->toPlainText(), Expected(dialog.F(), false));
    EXPECT_EQ(dialog.MemoPreview()->font().family(),
              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());

    // Each check box flips its own field and redraws.
    struct Case
    {
        const char* name;
        QCheckBox* box;
        bool TPropertiesFormatting::*field;
    };
    const Case cases[] = {
        {"version tag", dialog.CheckBoxVersionTag(), &TPropertiesFormatting::IncludeVersionTag},
        {"bold tags", dialog.CheckBoxBoldTags(), &TPropertiesFormatting::BoldTags},
        {"italics", dialog.CheckBoxItalics(), &TPropertiesFormatting::ItalicFormatting},
        {"brackets", dialog.CheckBoxBrackets(), &TPropertiesFormatting::IncludeBrackets},
        {"paragraph marks", dialog.CheckBoxParaMarks(), &TPropertiesFormatting::IncludeParaMarks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPropertiesFormatting before = dialog.F();
        c.box->click();
        TPropertiesFormatting expected = before;
        expected.*c.field = !(before.*c.field);
        EXPECT_EQ(dialog.F(), expected);
        EXPECT_EQ(dialog.MemoPreview()->toPlainText(), Expected(expected, false));
    }
    // Paragraph marks on: John 1:1 begins a paragraph.
    EXPECT_TRUE(dialog.F().IncludeParaMarks);
    EXPECT_TRUE(dialog.MemoPreview()->toPlainText().startsWith(u"¶ In the beginning"_qs))
        << qPrintable(dialog.MemoPreview()->toPlainText());
    EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("verse-format-plain")));
    // The dialog itself leaves the settings alone.
    EXPECT_EQ(Properties.ExportFormatProperties.VerseExportStyle, 8);
}

TEST_F(DLGVerseFormat, OnlyOKStoresTheFormat)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Properties.ExportFormatProperties = TPropertiesFormatting();
        TDLGVerseFormat dialog;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.RGStyle()->button(5)->click();
            dialog.CheckBoxBoldTags()->click();
            (ok ? dialog.OKButton() : dialog.CancelButton())->click();
        });
        EXPECT_EQ(dialog.ExecuteAndStore(), ok);
        TPropertiesFormatting expected;
        if (ok) {
            expected.VerseExportStyle = 5;
            expected.BoldTags = false;
        }
        EXPECT_EQ(Properties.ExportFormatProperties, expected);
    }
}

} // namespace
