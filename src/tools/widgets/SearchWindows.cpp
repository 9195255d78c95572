/*
 * Makes the search dialogs on demand and carries text and results between them and the callers.
 * Each accessor creates its dialog when the QPointer is null, so one destroyed elsewhere is made
 * anew. Related verses take two calls, SetRelatedVersesData() and then ShowRelatedVersesModal(),
 * which meet in the same dialog.
 */
#include "tools/widgets/SearchWindows.h"

#include "platform/widgets/MRUComboBox.h"
#include "tools/widgets/DlgRelatedVerseSearch.h"
#include "tools/widgets/DlgSearchResource.h"
#include "tools/widgets/DlgSearchWordsOfChrist.h"

TSearchWindows::TSearchWindows(QWidget* MainWindow, TShowBibleResults ShowBibleResults)
    : TLibrarySearchWindows(MainWindow), FMainWindow(MainWindow), FShowBibleResults(std::move(ShowBibleResults))
{
}

TSearchWindows::~TSearchWindows()
{
    // The main window, as parent, may have deleted the dialogs already; the QPointers are then
    // null and delete does nothing.
    delete FWordsOfChrist.data();
    delete FSearchResource.data();
    delete FRelatedVerses.data();
}

TDlgSearchWordsOfChrist& TSearchWindows::DlgSearchWordsOfChrist()
{
    if (!FWordsOfChrist)
        FWordsOfChrist = new TDlgSearchWordsOfChrist(FMainWindow);
    return *FWordsOfChrist;
}

TDlgSearchResource& TSearchWindows::DlgSearchResource()
{
    if (!FSearchResource)
        FSearchResource = new TDlgSearchResource(FMainWindow);
    return *FSearchResource;
}

TDlgRelatedVerseSearch& TSearchWindows::DlgRelatedVerseSearch()
{
    if (!FRelatedVerses) {
        FRelatedVerses = new TDlgRelatedVerseSearch(FMainWindow);
        // Belongs to the creating branch, so a dialog made anew gets the handler as well.
        FRelatedVerses->OnShowResults = FShowBibleResults;
    }
    return *FRelatedVerses;
}

int TSearchWindows::ExecuteWordsOfChristDialog(QString& Text)
{
    TDlgSearchWordsOfChrist& dialog = DlgSearchWordsOfChrist();
    const int result = dialog.Execute();
    // Copied back after a cancel too, so callers must look at the result before using Text.
    Text = dialog.RzMruComboBox1->currentText();
    return result;
}

int TSearchWindows::ExecuteSearchResourceDialog(const QString& Caption, QString& Text)
{
    TDlgSearchResource& dialog = DlgSearchResource();
    dialog.setWindowTitle(Caption);
    dialog.RzMRUComboBox1->setEditText(Text);
    const int result = dialog.Execute();
    Text = dialog.RzMRUComboBox1->currentText();
    return result;
}

void TSearchWindows::SetRelatedVersesData(TQVBibleModule* Bible, const TVerseRangeList& VRL, bool FromSearchResults)
{
    DlgRelatedVerseSearch().SetData(Bible, VRL, FromSearchResults);
}

int TSearchWindows::ShowRelatedVersesModal()
{
    return DlgRelatedVerseSearch().Execute();
}
