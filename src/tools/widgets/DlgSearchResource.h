#pragma once

#include "tools/widgets/SearchTextDialog.h"

class QLabel;

/// "Search Resource": asks for the text of a simple word or phrase search in one book or commentary,
/// or sends the user on to the full-library search through the link "Full Library Search." (modal
/// result kModalResultRetry). Hiding the dialog adds the box's text to its history ("SearchResource").
/// Kept for the life of its owner.
class TDlgSearchResource : public TSearchTextDialog
{
    Q_OBJECT

public:
    explicit TDlgSearchResource(QWidget* parent = nullptr);

    TMRUComboBox* RzMRUComboBox1 = nullptr;
    QLabel* LabelFullLibrarySearch = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
};
