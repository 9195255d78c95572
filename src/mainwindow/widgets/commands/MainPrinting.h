#pragma once

// Printing generated HTML and the shared save dialog of the main window: what the panels' print and
// export commands reach through the main window's services.

#include "render/html/MainServices.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class THtmlPrinter;

/// The file types of a save dialog request ("description|patterns|description|patterns", patterns
/// joined by ";") as name filters of a file dialog, in order: "Text Files (*.txt)" stays as it is,
/// a description whose own parenthesis lists the patterns differently gets the patterns' list
/// instead ("HTML Files (*.htm *.html)"), and "*.*" is every file ("*"), as it is where the
/// save dialogs' filters come from. A trailing description without patterns is left out.
QStringList SaveDialogNameFilters(const QString& Filter);
/// The extension a name typed without one gets under name filter `NameFilter`: the first pattern's
/// when it is a plain "*.ext", else `DefaultExt` (without a leading dot).
QString SaveDialogSuffix(const QString& NameFilter, const QString& DefaultExt);

/// The main window's printing of generated HTML (DoPrint) and its shared save dialog
/// (ExecuteSaveDialog). Owned by the main window; user-interface thread only.
class TMainPrinting
{
public:
    /// `Owner` is the window the dialogs belong to; it outlives this object.
    explicit TMainPrinting(QWidget& Owner);
    ~TMainPrinting();
    TMainPrinting(const TMainPrinting&) = delete;
    TMainPrinting& operator=(const TMainPrinting&) = delete;

    /// Loads `HTML` into the hidden printing view (made by the first print) and prints it once the
    /// page is complete: through the print dialog, where a PDF file counts as a printer, or into the
    /// printer that `Printer` gives.
    void DoPrint(const QString& HTML);
    /// True when there is nothing to print to (the PDF output counts as a printer).
    bool NoPrinterInstalled() const;
    /// Runs the save dialog modally: the request's title, file types, first type, extension for a
    /// name typed without one (following the type chosen) and overwrite question. It opens in the
    /// user's documents folder, then in the folder last chosen.
    TSaveDialogAnswer ExecuteSaveDialog(const TSaveDialogRequest& Request);

    /// Where DoPrint prints without asking: when set and it gives a printer (for example one set to a
    /// PDF file, which must stay alive until `Printed` is called), the print dialog is not shown and
    /// `Printed` receives the outcome. Empty, or giving null: the print dialog asks.
    std::function<QPrinter*()> Printer;
    std::function<void(bool Succeeded)> Printed;

private:
    QWidget& FOwner;
    /// The hidden printing view's owner; made by the first print.
    std::unique_ptr<THtmlPrinter> FHtmlPrinter;
    /// Where the next save dialog opens.
    QString FSaveFolder;
};
