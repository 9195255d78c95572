#pragma once

#include <QMarginsF>
#include <QObject>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class TBrowserView;

/// True when there is nothing to print to. The print dialog's PDF output counts as a printer, so a
/// machine without a print server still prints, to a file; only a print system that offers neither
/// a printer nor the PDF output makes this true.
bool NoPrinterInstalled();

/// Dots per inch that printers are set to for printing pages of the engine.
inline constexpr int kPrintResolution = 300;
/// The page margins of a print, in millimetres (left, top, right, bottom), until the user sets others
/// in the print dialog.
inline constexpr QMarginsF kPrintMargins{20, 15, 20, 15};

/// Prints the page `browser` shows (once it is complete) into `printer`, which must live until `done`
/// receives the outcome. A printer that writes a PDF file gets the engine's own PDF output, in the
/// printer's page layout and page ranges, so that the text stays text; a real printer gets the
/// engine's print (pictures of the pages). Every print of a page goes through here.
void PrintBrowserPage(TBrowserView& browser, QPrinter* printer, std::function<void(bool)> done);

/// Printing of the page one browser view shows: the print dialog asks for the printer (or a PDF
/// file), then the engine prints the page into it. The engine prints no header or footer of its own,
/// so the page is printed with a blank header and footer. The printer and the choices made in the
/// dialog are kept for the next print of the same view. Printing runs after Print returns.
class TViewPrinting : public QObject
{
    Q_OBJECT

public:
    /// `browser` is not owned and outlives this object.
    explicit TViewPrinting(TBrowserView& browser, QObject* parent = nullptr);
    ~TViewPrinting() override;

    /// Shows the print dialog (modal, over `dialogParent`) and, when accepted, prints the page once it
    /// is complete; `done` receives the outcome (false also when the dialog was cancelled or a print
    /// of this view still runs).
    void Print(QWidget* dialogParent, std::function<void(bool)> done = {});
    bool Printing() const;

private:
    TBrowserView& FBrowser;
    std::unique_ptr<QPrinter> FPrinter; ///< made on first use
};
