#pragma once

#include "tools/widgets/MainSearchWindows.h"

#include <QPointer>

class QWidget;
class TFormBigProgress;
class TFormBigSearch;

/// The main window's full-library search windows: the "Full Library Search" dialog, its progress
/// window with the search worker, and the reference-sets dialog they open. The forms are made on
/// first use as children of `MainWindow` and reused. The other search windows are left to a
/// subclass.
class TLibrarySearchWindows : public TMainSearchWindows
{
public:
    explicit TLibrarySearchWindows(QWidget* MainWindow);
    ~TLibrarySearchWindows() override;

    bool FullLibrarySearchVisible() const override;
    void PrepareFullLibrarySearch(const QString& Text, TQVBibleModule* Bible, TQVDictionaryModule* Resource) override;
    int ShowFullLibrarySearchModal(TFullLibrarySearchChoice& Choice) override;
    void DefineFullLibrarySearchSets() override;
    bool FullLibraryProgressVisible() const override;
    void RunFullLibrarySearch(TSearchResultStore& Store) override;
    bool RunModuleSearch(const QString& Title, const std::function<void()>& Search) override;

    TFormBigSearch& FormBigSearch();
    TFormBigProgress& FormBigProgress();

private:
    QWidget* FMainWindow;
    QPointer<TFormBigSearch> FBigSearch;
    QPointer<TFormBigProgress> FBigProgress;
};
