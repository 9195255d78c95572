#include "render/widgets/ViewPrinting.h"

#include "platform/widgets/BrowserView.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

bool NoPrinterInstalled()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return false;
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    return !pdf.isValid();
}

void PrintBrowserPage(TBrowserView& browser, QPrinter* printer, std::function<void(bool)> done)
{
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        browser.PrintPageToPdf(printer->outputFileName(), printer->pageLayout(), printer->pageRanges(),
                               std::move(done));
    else
        browser.PrintPage(printer, std::move(done));
}

TViewPrinting::TViewPrinting(TBrowserView& browser, QObject* parent) : QObject(parent), FBrowser(browser) {}

TViewPrinting::~TViewPrinting() = default;

bool TViewPrinting::Printing() const
{
    return FBrowser.Printing();
}

void TViewPrinting::Print(QWidget* dialogParent, std::function<void(bool)> done)
{
    if (!done)
        done = [](bool) {};
    if (FBrowser.Printing()) {
        done(false); // the printer is in use until the running print finishes
        return;
    }
    if (!FPrinter) {
        // The engine hands each page over to a real printer as a picture of the printer's
        // resolution: 300 dots per inch print text sharply, where the printer's own 1200 take
        // minutes for a long page.
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FPrinter->setResolution(kPrintResolution);
        // The printer's own margins hold only what it cannot print on (a few millimetres, nothing for
        // a PDF file): text printed to the edge of the page reads badly and binds worse. The user's
        // choice in the dialog stays for the next print.
        FPrinter->setPageMargins(kPrintMargins, QPageLayout::Millimeter);
    }
    QPrintDialog dialog(FPrinter.get(), dialogParent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted) {
        done(false);
        return;
    }
    PrintBrowserPage(FBrowser, FPrinter.get(), std::move(done));
}
