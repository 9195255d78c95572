#pragma once

#include "tools/widgets/FormSearchBible2Dlg.h"

#include <QPointer>

#include <memory>

class TDlgWordList;
class TFormCustomRangesList;

/// What the Bible search dialog opens: the word list of a Bible and the editor of the pre-defined
/// search ranges, made on first use as children of the main window and kept.
class TBibleSearchDialogServices final : public TSearchBibleDialogServices
{
public:
    explicit TBibleSearchDialogServices(QWidget* MainWindow);
    ~TBibleSearchDialogServices() override;

    QString PickWord(TQVBibleModule* Bible, QWidget* Over) override;
    /// The ranges editor centred over `Over`, kept inside the screen's work area.
    bool EditRanges(QStringList& Lines, QWidget* Over) override;

    TFormCustomRangesList& FormCustomRangesList();

private:
    QWidget* FMainWindow;
    std::unique_ptr<TDlgWordList> FWordList;
    QPointer<TFormCustomRangesList> FRanges;
};
