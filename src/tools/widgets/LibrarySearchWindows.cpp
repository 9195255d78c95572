/*
 * Drives the full-library search form and its progress form for the main window. Each is built on
 * first use as a child of that window and then reused, so text and choices set by one call are
 * still there for the next. The visibility queries do not build a form.
 */
#include "tools/widgets/LibrarySearchWindows.h"

#include "platform/widgets/MRUComboBox.h"
#include "tools/widgets/FormBigProgress.h"
#include "tools/widgets/FormBigSearch.h"
#include "tools/widgets/FormUserSets.h"

#include <QRadioButton>

TLibrarySearchWindows::TLibrarySearchWindows(QWidget* MainWindow) : FMainWindow(MainWindow) {}

TLibrarySearchWindows::~TLibrarySearchWindows() = default;

TFormBigSearch& TLibrarySearchWindows::FormBigSearch()
{
    // The `QPointer` turns null when the form is deleted, so a new one is made then.
    if (!FBigSearch)
        FBigSearch = new TFormBigSearch(FMainWindow);
    return *FBigSearch;
}

TFormBigProgress& TLibrarySearchWindows::FormBigProgress()
{
    if (!FBigProgress)
        FBigProgress = new TFormBigProgress(FMainWindow);
    return *FBigProgress;
}

bool TLibrarySearchWindows::FullLibrarySearchVisible() const
{
    return FBigSearch && FBigSearch->isVisible();
}

void TLibrarySearchWindows::PrepareFullLibrarySearch(const QString& Text, TQVBibleModule* Bible,
                                                     TQVDictionaryModule* Resource)
{
    TFormBigSearch& form = FormBigSearch();
    // Empty text leaves the box as it was, whereas null modules do replace an earlier
    // preselection.
    if (!Text.isEmpty())
        form.RzMRUComboBox1->setCurrentText(Text);
    form.PreselectBible = Bible;
    form.PreselectResource = Resource;
}

int TLibrarySearchWindows::ShowFullLibrarySearchModal(TFullLibrarySearchChoice& Choice)
{
    TFormBigSearch& form = FormBigSearch();
    const int result = form.ShowModal();
    // `Choice` is left untouched on any other result.
    if (result == kModalResultOk)
        Choice = form.Choice();
    return result;
}

void TLibrarySearchWindows::DefineFullLibrarySearchSets()
{
    TFormUserSets& sets = FormUserSetsOf(FMainWindow);
    // Blocks until the dialog closes; only then is `SelectedSet` the set the user ended on.
    sets.Execute();
    TFormBigSearch& form = FormBigSearch();
    form.LoadRefSetList(sets.SelectedSet());
    form.RadioButtonSet->setChecked(true);
    form.UpdateSearchDisplay();
}

bool TLibrarySearchWindows::FullLibraryProgressVisible() const
{
    return FBigProgress && FBigProgress->isVisible();
}

void TLibrarySearchWindows::RunFullLibrarySearch(TSearchResultStore& Store)
{
    FormBigProgress().Execute(Store);
}

bool TLibrarySearchWindows::RunModuleSearch(const QString& Title, const std::function<void()>& Search)
{
    return FormBigProgress().ExecuteModuleSearch(Title, Search);
}
