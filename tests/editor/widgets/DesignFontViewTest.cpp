// The design page's font in the engine: the entry editor shows the panel's font as the panels do.
#include "editor/import/EntryTextConversions.h"
#include "editor/widgets/EditorDesignView.h"
#include "modules/settings/QVProperties.h"

#include "PageShowsText.h"
#include "render/widgets/ViewTestSupport.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

namespace {

// The default panel font is Qt's generic "Sans Serif", which the engine knows by no such name: the
// design page fell back to the engine's serif face while the saved entry showed in sans. The width of
// a line in the body's font tells the face: it is that of the same line in sans-serif.
TEST(DesignFontView, TheGenericPanelFontShowsInSans)
{
    TPropertiesResourceView font;
    font.MainFont = QStringLiteral("Sans Serif");
    font.MainSize = 12;
    QString source = QStringLiteral("<p>The quick brown fox jumps over the lazy dog, Gen 1:1.</p>");
    ApplyDesignStyle(source, true, true, font, font);
    TEditorDesignView view;
    view.resize(600, 200);
    view.show();
    view.LoadSource(source);
    ASSERT_TRUE(view.WaitForDesignEditor());
    const std::optional<QVariant> widths = view.Evaluate(QStringLiteral(
        "(() => { const line = 'The quick brown fox jumps over the lazy dog. '.repeat(4);"
        "const width = family => { const s = document.createElement('span');"
        "s.style.whiteSpace = 'pre'; if (family) s.style.fontFamily = family; s.textContent = line;"
        "document.body.appendChild(s); const w = s.getBoundingClientRect().width; s.remove(); return w; };"
        "return [width(''), width('sans-serif'), width('serif')]; })()"));
    ASSERT_TRUE(widths.has_value());
    const QVariantList w = widths->toList();
    ASSERT_EQ(w.size(), 3);
    if (w[1].toDouble() == w[2].toDouble())
        GTEST_SKIP() << "the engine's sans-serif and serif faces are alike here";
    EXPECT_DOUBLE_EQ(w[0].toDouble(), w[1].toDouble()) << "serif: " << w[2].toDouble();
    // The engine may show a frame of the empty page first: the picture is kept once the text shows.
    EXPECT_TRUE(WaitUntil([&view] { return PageShowsText(view); }));
    EXPECT_TRUE(SaveScreenshot(view, QStringLiteral("editor-design-panel-font")));
}

} // namespace
