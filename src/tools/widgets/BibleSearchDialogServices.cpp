/*
 * Opens two helper dialogs for the Bible search dialog and passes back what the user chose. Both
 * are made on first use with the main window as parent, then reused.
 */
#include "tools/widgets/BibleSearchDialogServices.h"

#include "tools/widgets/FormCustomRangesList.h"
#include "tools/widgets/WordListDlg.h"

#include <QScreen>

#include <algorithm>

TBibleSearchDialogServices::TBibleSearchDialogServices(QWidget* MainWindow) : FMainWindow(MainWindow) {}

TBibleSearchDialogServices::~TBibleSearchDialogServices()
{
    // The main window may already have deleted the form as its child; the QPointer is then null
    // and the delete does nothing.
    delete FRanges.data();
}

QString TBibleSearchDialogServices::PickWord(TQVBibleModule* Bible, QWidget*)
{
    if (!FWordList)
        FWordList = std::make_unique<TDlgWordList>(FMainWindow);
    return PickWordFromList(*FWordList, Bible);
}

TFormCustomRangesList& TBibleSearchDialogServices::FormCustomRangesList()
{
    if (!FRanges)
        FRanges = new TFormCustomRangesList(FMainWindow);
    return *FRanges;
}

bool TBibleSearchDialogServices::EditRanges(QStringList& Lines, QWidget* Over)
{
    TFormCustomRangesList& form = FormCustomRangesList();
    if (Over) {
        QRect frame = form.frameGeometry();
        frame.moveCenter(Over->frameGeometry().center());
        if (const QScreen* screen = Over->screen()) {
            const QRect area = screen->availableGeometry();
            // The inner max keeps the upper bound from falling below the lower one, which
            // std::clamp requires. A form wider than the screen therefore starts at its left edge.
            frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())));
            frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
        }
        form.move(frame.topLeft());
    }
    form.SetLines(Lines);
    if (form.exec() != QDialog::Accepted)
        return false;
    // Reached only after OK, so Cancel leaves the caller's lines as they were.
    Lines = form.Lines();
    return true;
}
