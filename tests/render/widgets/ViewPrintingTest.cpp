// Printing: generated HTML through the hidden view of the HTML printer, and a view's page through
// the print dialog, both to PDF files (the PDF output counts as a printer) that keep the text as text.
#include "render/widgets/ViewPrinting.h"
#include "fixtures/DefaultLibraryFixture.h"
#include "fixtures/PdfText.h"
#include "platform/widgets/BrowserView.h"
#include "render/html/VerseFormat.h"
#include "render/widgets/FrameResourceView.h"
#include "render/widgets/HtmlPrinter.h"
#include "render/widgets/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace {

/// The number of pages of a PDF file that Qt's PDF writer made (0 when there is no such file).
int PdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
}

/// `text` with every white space taken out: runs of a PDF's text may break anywhere between words.
QString Squeezed(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.normalized(QString::NormalizationForm_KC).remove(space); // ligatures as their letters
}

/// A printer that writes a PDF file. Pages are laid out in points, so their count does not depend on
/// the resolution; a low one keeps the engine's page pictures small on a slow machine.
std::unique_ptr<QPrinter> PdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setResolution(96);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

class HtmlPrinting : public DefaultLibraryTest
{
protected:
    /// A whole psalm of the KJV as the verse-list panel hands it to the printer.
    QString Psalm(int chapter)
    {
        const int first = V(19, chapter, 1);
        const int last = FKJV->GetVerseNum(19, chapter, 255);
        return FormatVerseSpan(first, last, *FKJV, Properties.ExportFormatProperties, true, false);
    }
};

TEST_F(HtmlPrinting, ALongerDocumentPrintsOnMorePages)
{
    EXPECT_FALSE(NoPrinterInstalled()); // the PDF output is always there
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString short1 = folder.filePath(QStringLiteral("psalm117-replaced.pdf"));
    const QString short2 = folder.filePath(QStringLiteral("psalm117.pdf"));
    const QString long1 = folder.filePath(QStringLiteral("psalm119.pdf"));
    const auto printerReplaced = PdfPrinter(short1);
    const auto printerShort = PdfPrinter(short2);
    const auto printerLong = PdfPrinter(long1);

    THtmlPrinter printer;
    std::optional<bool> replaced, longDone, shortDone;
    // A document handed over before the one before it began printing replaces it.
    printer.PrintTo(Psalm(117), printerReplaced.get(), [&](bool ok) { replaced = ok; });
    printer.PrintTo(Psalm(119), printerLong.get(), [&](bool ok) { longDone = ok; });
    ASSERT_TRUE(WaitUntil([&] { return longDone.has_value(); }, 100000));
    EXPECT_TRUE(*longDone);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_FALSE(*replaced);
    EXPECT_FALSE(QFile::exists(short1));
    // The hidden view is kept and prints the next document at the same settings.
    printer.PrintTo(Psalm(117), printerShort.get(), [&](bool ok) { shortDone = ok; });
    ASSERT_TRUE(WaitUntil([&] { return shortDone.has_value(); }, 100000));
    EXPECT_TRUE(*shortDone);

    const int shortPages = PdfPages(short2);
    const int longPages = PdfPages(long1);
    EXPECT_GE(shortPages, 1);
    EXPECT_GT(longPages, shortPages) << longPages << " pages against " << shortPages;
    EXPECT_FALSE(printer.Browser()->isVisible());

    // The verses are text in the file, not pictures of pages: a reader finds and copies them.
    EXPECT_TRUE(Squeezed(PdfText(short2)).contains(QStringLiteral("OpraisetheLORD,allyenations")))
        << qPrintable(PdfText(short2).left(300));
    EXPECT_TRUE(Squeezed(PdfText(long1)).contains(QStringLiteral("Blessedaretheundefiledintheway")))
        << qPrintable(PdfText(long1).left(300));
}

TEST(ViewPrinting, PrintAsksWithTheDialogAndPrintsToAPdfFile)
{
    TFakeMainServices main;
    TViewWindow window(1);
    TFrameResourceView& view = window.View(0);
    view.SetViewProperties(TPropertiesResourceView());
    QString html;
    for (int i = 0; i < 120; ++i)
        html += QStringLiteral("<p>Line %1 of a page printed from the view.</p>").arg(i);
    view.SetSource(html);
    ASSERT_TRUE(WaitUntil([&] { return view.DocumentReady(); }));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("view.pdf"));
    // The dialog is modal: answer it from the event loop it runs. Without a print server its only
    // printer is the PDF output; a file name makes it print there.
    bool sawDialog = false;
    bool cancel = true;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        sawDialog = true;
        if (cancel) {
            dialog->reject();
            return;
        }
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(file, nullptr);
        if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"))) {
            const int pdf = printers->count() - 1; // the PDF output comes last
            printers->setCurrentIndex(pdf);
        }
        file->setText(path);
        dialog->accept();
    });
    answer.start();

    view.Print(); // cancelled: nothing printed
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(view.Browser()->Printing());

    sawDialog = false;
    cancel = false;
    view.Print();
    answer.stop();
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(WaitUntil([&] { return !view.Browser()->Printing() && PdfPages(path) > 1; }, 100000))
        << PdfPages(path);
    EXPECT_TRUE(Squeezed(PdfText(path)).contains(QStringLiteral("Line7ofapageprintedfromtheview.Line8")))
        << qPrintable(PdfText(path).left(300));
}

} // namespace
