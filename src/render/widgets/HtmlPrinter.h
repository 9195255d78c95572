#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;
class TBrowserView;
class TViewPrinting;

/// The main window's one way of printing generated HTML (DoPrint): the document goes into a hidden
/// browser view, made on first use and kept for every later print, and once the page is complete it
/// is printed with a blank header and footer. Printing runs after the call returns. A document
/// handed over before the previous one began printing replaces it; one handed over while a print
/// runs waits for that print to finish.
class THtmlPrinter : public QObject
{
    Q_OBJECT

public:
    explicit THtmlPrinter(QObject* parent = nullptr);
    ~THtmlPrinter() override;

    /// Loads `HTML` and, once it is complete, asks for the printer with the print dialog (over
    /// `dialogParent`, which may be null or go away meanwhile) and prints it.
    void DoPrint(const QString& HTML, QWidget* dialogParent);
    /// The same into `printer` without asking (the caller sets it up, for example to a PDF file, and
    /// keeps it alive until `done` receives the outcome).
    void PrintTo(const QString& HTML, QPrinter* printer, std::function<void(bool)> done);
    /// The hidden view, null until the first print.
    TBrowserView* Browser() const { return FHiddenWB.get(); }

private:
    struct TJob
    {
        QString Html;
        QPointer<QWidget> DialogParent;
        QPrinter* Printer = nullptr; ///< null: ask with the print dialog
        std::function<void(bool)> Done;
    };

    void Submit(TJob job);
    void Start(TJob job);
    void HiddenWBDocumentComplete();
    void Finished(bool succeeded);

    /// Declared before the view, so that the view (and a print it runs) goes first.
    std::unique_ptr<TViewPrinting> FPrinting;
    std::unique_ptr<TBrowserView> FHiddenWB;
    /// The document loading in the hidden view, to be printed once complete.
    std::optional<TJob> FLoading;
    /// A print of the hidden view's page runs; the next document waits in FWaiting.
    bool FPrintRunning = false;
    std::optional<TJob> FWaiting;
};
