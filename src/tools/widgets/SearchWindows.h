#pragma once

#include "modules/search/QVBibleSearch.h"
#include "tools/widgets/LibrarySearchWindows.h"

#include <QPointer>

#include <functional>

class TDlgRelatedVerseSearch;
class TDlgSearchResource;
class TDlgSearchWordsOfChrist;

/// The main window's search windows: the full-library search windows of the base, the words-of-Christ
/// dialog, the search-resource dialog and the related-verses dialog. The dialogs are made on first use
/// as children of the main window and reused.
class TSearchWindows final : public TLibrarySearchWindows
{
public:
    /// `ShowBibleResults` shows the verses that the related-verses dialog found.
    using TShowBibleResults =
        std::function<void(const TVerseList& Verses, const QString& Desc, const TQVBibleSearchDataStruct& Data)>;
    TSearchWindows(QWidget* MainWindow, TShowBibleResults ShowBibleResults);
    ~TSearchWindows() override;

    int ExecuteWordsOfChristDialog(QString& Text) override;
    int ExecuteSearchResourceDialog(const QString& Caption, QString& Text) override;
    void SetRelatedVersesData(TQVBibleModule* Bible, const TVerseRangeList& VRL, bool FromSearchResults) override;
    int ShowRelatedVersesModal() override;

    TDlgSearchWordsOfChrist& DlgSearchWordsOfChrist();
    TDlgSearchResource& DlgSearchResource();
    TDlgRelatedVerseSearch& DlgRelatedVerseSearch();

private:
    QWidget* FMainWindow;
    TShowBibleResults FShowBibleResults;
    QPointer<TDlgSearchWordsOfChrist> FWordsOfChrist;
    QPointer<TDlgSearchResource> FSearchResource;
    QPointer<TDlgRelatedVerseSearch> FRelatedVerses;
};
