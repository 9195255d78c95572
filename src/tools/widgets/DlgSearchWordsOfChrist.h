#pragma once

#include "tools/widgets/SearchTextDialog.h"

/// "Search Words of Christ (KJV)": asks for the text of a search in the red-letter words of the KJV
/// Bible; the main window runs it. Each search adds its text to the box's history ("SearchWOC"). Kept
/// for the life of its owner.
class TDlgSearchWordsOfChrist : public TSearchTextDialog
{
    Q_OBJECT

public:
    explicit TDlgSearchWordsOfChrist(QWidget* parent = nullptr);

    /// Empties the box, makes it the active control and shows the dialog modally: OK or Cancel.
    int Execute();

    TMRUComboBox* RzMruComboBox1 = nullptr;
};
