/*
 * Asks for verse references and a Bible, and holds the answer for the caller to read after the
 * dialog closes. Each show refills the Bible list and empties RefList; OK parses the text against
 * the KJV and closes the dialog only when at least one range came out. Text dropped on the
 * reference box takes a separate path through the event filter, which rewrites it as readable
 * references but leaves the parsing to OK. The module and dialog services are checked for null at
 * each use, so the dialog can also be built without them.
 */
#include "tools/widgets/DLGExportVerses.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "platform/widgets/MRUComboBox.h"
#include "render/html/DialogServices.h"
#include "render/html/ModuleServices.h"
#include "tools/widgets/DLGVerseFormat.h"
#include "tools/widgets/SearchDialogParts.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

const QString TDLGExportVerses::kUnrecognized = QStringLiteral("Unrecognized verse reference.");

TDLGExportVerses::TDLGExportVerses(QWidget* parent) : QDialog(parent)
{
    // Controls.
    setObjectName(QStringLiteral("DLGExportVerses"));
    setWindowTitle(QStringLiteral("Copy Verses"));

    auto* labelVerses = new QLabel(QStringLiteral("Specify Verse(s):"), this);
    RzMRUComboBoxRange = new TMRUComboBox(this);
    RzMRUComboBoxRange->setObjectName(QStringLiteral("RzMRUComboBoxRange"));
    RzMRUComboBoxRange->SetMruID(QStringLiteral("Export"));
    RzMRUComboBoxRange->SetAutoComplete(false);
    RzMRUComboBoxRange->setMinimumWidth(300);
    labelVerses->setBuddy(RzMRUComboBoxRange);
    AddHistoryContextMenu(RzMRUComboBoxRange);

    LabelBibleText = new QLabel(QStringLiteral("Bible text:"), this);
    LabelBibleText->setObjectName(QStringLiteral("LabelBibleText"));
    ComboBoxVersion = new QComboBox(this);
    ComboBoxVersion->setObjectName(QStringLiteral("ComboBoxVersion"));
    LabelBibleText->setBuddy(ComboBoxVersion);

    auto* examples = new QGridLayout;
    examples->addWidget(new QLabel(QStringLiteral("For example:"), this), 0, 0, 1, 2);
    const char* const exampleTexts[] = {"1) Joh 3:16", "2) Eph 6:17 Heb 4:12",
                                        "3) 2Ti 2:15 3:16-17 Isa 28:9-10"};
    int row = 1;
    for (const char* text : exampleTexts) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        examples->addWidget(label, row++, 1);
    }
    examples->setColumnMinimumWidth(0, 12);
    examples->setColumnStretch(1, 1);

    ButtonFormat = new QPushButton(QIcon::fromTheme(QStringLiteral("format-text-bold")),
                                   QStringLiteral("Configure &Formatting..."), this);
    ButtonFormat->setObjectName(QStringLiteral("ButtonFormat"));
    // With autoDefault off, this button does not take over Enter from OK when it has the focus.
    ButtonFormat->setAutoDefault(false);
    OKBtn = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-ok")), QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = NewCancelButton(this);
    HelpBtn =
        new QPushButton(QIcon::fromTheme(QStringLiteral("help-contents")), QStringLiteral("&Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelVerses);
    layout->addWidget(RzMRUComboBoxRange);
    layout->addSpacing(6);
    layout->addWidget(LabelBibleText);
    layout->addWidget(ComboBoxVersion);
    layout->addSpacing(6);
    layout->addLayout(examples);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonFormat);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    layout->addLayout(buttons);

    // Connections. OK closes only through its own handler, which reads the references.
    connect(OKBtn, &QPushButton::clicked, this, &TDLGExportVerses::OKBtnClick);
    connect(ButtonFormat, &QPushButton::clicked, this, &TDLGExportVerses::ButtonFormatClick);
    // FHelpContext is read at the click, so a context set after construction is the one used.
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        if (MainDialogs)
            MainDialogs->ShowHelpContext(FHelpContext);
    });
    // Drops on the box are read for references before the box's own drop handling sees them.
    RzMRUComboBoxRange->lineEdit()->installEventFilter(this);
    RzMRUComboBoxRange->installEventFilter(this);

    // Initial state.
    if (TSettingsStore* store = MainDialogs ? MainDialogs->RzRegIniFilePrefs() : nullptr)
        RzMRUComboBoxRange->SetHistoryStore(store, kSectionMRUs);
    ApplyTouchScaleUp(this);
}

TDLGExportVerses::~TDLGExportVerses()
{
    // Detaches the box from the settings store before the child widgets are destroyed.
    RzMRUComboBoxRange->SetHistoryStore(nullptr, QString());
}

int TDLGExportVerses::Execute(const QString& Caption, int HelpContext, const QString& ReferenceText)
{
    setWindowTitle(Caption);
    FHelpContext = HelpContext;
    // The text must be set before exec(): showing the dialog selects whatever stands in the box,
    // so that typing replaces it.
    RzMRUComboBoxRange->setEditText(ReferenceText);
    return exec();
}

TQVBibleModule* TDLGExportVerses::ChosenBible() const
{
    if (!MainModules)
        return nullptr;
    const auto& bibles = MainModules->Bibles();
    const int index = ComboBoxVersion->currentIndex();
    // The list index doubles as the index into Bibles(), because FormShow adds the entries in that
    // order. The range check covers an empty list (index -1) and a Bibles() that has become
    // shorter since the dialog was shown.
    return index >= 0 && index < int(bibles.size()) ? bibles[index] : nullptr;
}

void TDLGExportVerses::showEvent(QShowEvent* event)
{
    // Fills the controls before the base class handles the event.
    FormShow();
    QDialog::showEvent(event);
}

void TDLGExportVerses::FormShow()
{
    // Drops the ranges of an earlier run, so that a caller never reads them after Cancel.
    RefList.clear();
    // The hot key can open this dialog while the format dialog is open.
    TDLGVerseFormat* format = VerseFormatDialog ? VerseFormatDialog() : nullptr;
    ButtonFormat->setEnabled(format && !format->isVisible());
    // Rebuilt at each show to follow the Bibles now present. When none of them is the current
    // Bible, the combo box stays on its first entry.
    ComboBoxVersion->clear();
    if (MainModules) {
        const TQVBibleModule* current = MainModules->CurrentBible();
        for (const TQVBibleModule* bible : MainModules->Bibles()) {
            ComboBoxVersion->addItem(QStringLiteral("%1 (%2)").arg(bible->ShortTitle(), bible->Title()));
            if (bible == current)
                ComboBoxVersion->setCurrentIndex(ComboBoxVersion->count() - 1);
        }
    }
    RzMRUComboBoxRange->setFocus();
    RzMRUComboBoxRange->lineEdit()->selectAll();
}

void TDLGExportVerses::hideEvent(QHideEvent* event)
{
    // Runs however the dialog was closed, so a cancelled text enters the history as well.
    RzMRUComboBoxRange->AddToHistory();
    QDialog::hideEvent(event);
}

void TDLGExportVerses::OKBtnClick()
{
    // Clears what an earlier OK may have left, since the test below takes a non-empty list as
    // success.
    RefList.clear();
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    const QString text = RzMRUComboBoxRange->currentText();
    // Without the KJV nothing can be parsed, so any text ends in the "unrecognized" message.
    if (kjv && !text.isEmpty()) {
        int endPos = 0;
        ParseVerseReference(text, kjv, endPos, RefList);
    }
    if (RefList.empty()) {
        ShowSearchDialogMessage(this, kUnrecognized);
        // Returns without accept(), so the dialog stays open and the text can be corrected.
        return;
    }
    accept();
}

void TDLGExportVerses::ButtonFormatClick()
{
    // Asks for the format dialog again at the click instead of keeping a pointer from FormShow.
    if (TDLGVerseFormat* format = VerseFormatDialog ? VerseFormatDialog() : nullptr)
        format->ExecuteAndStore();
}

void TDLGExportVerses::DMTextTarget1Drop(const QString& Text)
{
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    // A missing KJV gives an empty list, which takes the same path as text without references.
    // Past the check below, kjv is therefore not null.
    const TVerseRangeList ranges =
        kjv ? FindVerseRangesInText(*kjv, Text.left(kMaxDropScanText), false) : TVerseRangeList();
    if (ranges.empty()) {
        QApplication::beep();
        return;
    }
    // Through the edit's own editing, so that Ctrl+Z brings the old text back.
    QLineEdit* edit = RzMRUComboBoxRange->lineEdit();
    edit->selectAll();
    edit->insert(kjv->ReadableVerseRefs(ranges, false, false));
}

bool TDLGExportVerses::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData()->hasText()) {
            DMTextTarget1Drop(drop->mimeData()->text());
            // Reports a copy, so that the source of the drag does not remove its own text as it
            // might after a move.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // True stops the event here; otherwise the edit would also insert the raw text. Drops
            // without text and all other events go on to the base class.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
