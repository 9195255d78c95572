#include "render/html/ImageSources.h"

#include <gtest/gtest.h>

namespace {

struct ImageCase
{
    const char* Name;
    const char* Html;
    const char* AssetFolder;
    const char* Expected;
};

TEST(RewriteImageSources, MakesModuleImageSourcesLoadable)
{
    const ImageCase cases[] = {
        {"AssetFolder", "<img src=\"{ModuleAssets}\\pics\\a%20b.png\">", "C:\\Mods\\Assets",
         "<img src=\"C:/Mods/Assets/pics/a b.png\">"},
        // Encoded braces, any case, blanks around "=", and every src of the text.
        {"EncodedAndCaseless", "<IMG SRC = \"%7bmoduleassets%7D/x.png\"><img src=\"{MODULEASSETS}/y.png\">",
         "/mods/A", "<IMG SRC = \"/mods/A/x.png\"><img src=\"/mods/A/y.png\">"},
        {"ImageStore", "<img src=\"{qvimagestorepath}\\s.png\"> <img src=\"%7BQVImageStorePath%7D/t.png\">",
         "", "<img src=\"/store/s.png\"> <img src=\"/store/t.png\">"},
        // Without an asset folder the placeholder stays; backslashes and %20 are still mended.
        {"NoAssetFolder", "<img src=\"{ModuleAssets}\\a%20b.png\">", "",
         "<img src=\"{ModuleAssets}/a b.png\">"},
        // Only double-quoted src values change, each up to its own closing quote.
        {"OnlySrcValues", "<img alt=\"a\\b\" src=\"p\\q.png\" title=\"x%20y\">", "",
         "<img alt=\"a\\b\" src=\"p/q.png\" title=\"x%20y\">"},
        {"SingleQuotesStay", "<img src='{ModuleAssets}\\z.png'>", "/m", "<img src='{ModuleAssets}\\z.png'>"},
        // Text without "img" or "IMG" is left alone.
        {"NoImage", "<a src=\"a\\b\">x</a>", "/m", "<a src=\"a\\b\">x</a>"},
    };
    for (const ImageCase& c : cases) {
        QString html = QString::fromLatin1(c.Html);
        RewriteImageSources(html, QString::fromLatin1(c.AssetFolder), QStringLiteral("/store"));
        EXPECT_EQ(html, QString::fromLatin1(c.Expected)) << c.Name;
    }
}

} // namespace
