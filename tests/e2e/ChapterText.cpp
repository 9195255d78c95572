// Writes one chapter of a Bible of the default library as plain text, one verse a line in the form
// "John 3:16 ¶ For God so loved ...", which is what a reader gets who selects the chapter in the Bible
// panel and copies it. The end-to-end harness compares the copied text with this file. The text comes
// from the program's verse formatter (the one behind "copy verse"), not from the page the panel shows,
// so the two paths check each other.
//
// Usage: orrindel_e2e_chapter <library folder> <book number> <chapter> <output file>

#include "fixtures/FakeMainServices.h"
#include "modules/bible/ParagraphMapFile.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/settings/QVProperties.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Exception.h"
#include "render/html/VerseFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

/// The verse layout "Book chapter:verse text" with the long book name and a line break after each.
constexpr int kReferencePerVerseStyle = 6;

int Fail(const QString& Text)
{
    std::fprintf(stderr, "orrindel_e2e_chapter: %s\n", Text.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return Fail(QStringLiteral("usage: orrindel_e2e_chapter <library folder> <book> <chapter> <output file>"));
    const QDir library(args[1]);
    bool bookOk = false, chapterOk = false;
    const int book = args[2].toInt(&bookOk);
    const int chapter = args[3].toInt(&chapterOk);
    if (!bookOk || !chapterOk)
        return Fail(QStringLiteral("book and chapter must be numbers"));
    try {
        const TQVBibleModule bible(library.filePath(QStringLiteral("Modules/KJV.qv5bible")));
        if (chapter < 1 || chapter > bible.GetMaxChapter(book))
            return Fail(QStringLiteral("the Bible has no chapter %1 in book %2").arg(chapter).arg(book));
        // The paragraph marks come from the paragraph map, which the formatter reads through Main.
        const TParagraphMap map = ReadParagraphMap(library.filePath(QStringLiteral("pmap.dat")));
        TFakeMainServices main;
        main.FPMap = &map;

        const int first = bible.GetVerseNum(book, chapter, 1);
        int last = first;
        for (int b = 0, c = 0, v = 0; last < bible.NumberOfVerses(); ++last) {
            bible.GetReference(last + 1, b, c, v);
            if (b != book || c != chapter)
                break;
        }
        TPropertiesFormatting format;
        format.VerseExportStyle = kReferencePerVerseStyle;
        format.IncludeParaMarks = true;
        const QString text = FormatVerseSpan(first, last, bible, format, false, false);

        WriteFileAtomically(args[4], text.toUtf8());
    } catch (const Exception& e) {
        return Fail(e.Message());
    }
    return 0;
}
