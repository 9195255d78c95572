/*
 * Builds the settings dialog for scanning text and carries its choices between the controls and a
 * TQVProperties. The caller runs LoadFrom before the dialog and StoreTo after it is accepted; the
 * dialog writes no settings by itself, so Cancel leaves them unchanged. The ids of the radio
 * buttons are the stored values of the click setting.
 */
#include "tools/widgets/FormParseVersesFromTextSettings.h"

#include "modules/settings/QVProperties.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "render/html/DialogServices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 1702;

} // namespace

TFormParseVersesFromTextSettings::TFormParseVersesFromTextSettings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormParseVersesFromTextSettings"));
    setWindowTitle(QStringLiteral("Scan Text for Verse References Settings"));
    auto* layout = new QVBoxLayout(this);

    auto* scanning = new QGroupBox(QStringLiteral("When scanning for verses..."), this);
    scanning->setObjectName(QStringLiteral("GroupBoxScanning"));
    auto* scanningLayout = new QVBoxLayout(scanning);
    CheckBoxChapterOutRange = new QCheckBox(QStringLiteral("Allow out of range chapters"), scanning);
    CheckBoxChapterOutRange->setObjectName(QStringLiteral("CheckBoxChapterOutRange"));
    CheckBoxVerseOutRange = new QCheckBox(QStringLiteral("Allow out of range verses"), scanning);
    CheckBoxVerseOutRange->setObjectName(QStringLiteral("CheckBoxVerseOutRange"));
    scanningLayout->addWidget(CheckBoxChapterOutRange);
    scanningLayout->addWidget(CheckBoxVerseOutRange);
    layout->addWidget(scanning);

    auto* clicking = new QGroupBox(QStringLiteral("When I click verse references..."), this);
    clicking->setObjectName(QStringLiteral("RadioGroupClickAction"));
    auto* clickingLayout = new QVBoxLayout(clicking);
    RadioButtonSetBible = new QRadioButton(QStringLiteral("Set the Bible Panel to the passage."), clicking);
    RadioButtonLoadVerseList =
        new QRadioButton(QStringLiteral("Load the verse(s) into a Verse List Panel."), clicking);
    RadioGroupClickAction = new QButtonGroup(this);
    // The ids are saved as ParseToolClickAction, and the scan form compares that value with 1 to
    // load a verse list. Renumbering the buttons would change the meaning of stored settings.
    RadioGroupClickAction->addButton(RadioButtonSetBible, 0);
    RadioGroupClickAction->addButton(RadioButtonLoadVerseList, 1);
    clickingLayout->addWidget(RadioButtonSetBible);
    clickingLayout->addWidget(RadioButtonLoadVerseList);
    layout->addWidget(clicking);

    auto* buttons = new QDialogButtonBox(this);
    ButtonOK = buttons->addButton(QDialogButtonBox::Ok);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = buttons->addButton(QDialogButtonBox::Cancel);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonHelp = buttons->addButton(QDialogButtonBox::Help);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The Help button has a role that neither accepts nor rejects, so the dialog stays open while
    // help is shown.
    connect(ButtonHelp, &QPushButton::clicked, this, [] {
        if (MainDialogs)
            MainDialogs->ShowHelpContext(kHelpTopic);
    });
    ApplyTouchScaleUp(this);
}

void TFormParseVersesFromTextSettings::LoadFrom(const TQVProperties& Props)
{
    CheckBoxChapterOutRange->setChecked(Props.ParseToolAllowChapterOutRange);
    CheckBoxVerseOutRange->setChecked(Props.ParseToolAllowVerseOutRange);
    // button() gives null for an id the group doesn't have. A stored value of 5, for example,
    // selects the Bible Panel choice, so one of the two is checked after loading.
    QAbstractButton* button = RadioGroupClickAction->button(Props.ParseToolClickAction);
    (button ? button : RadioButtonSetBible)->setChecked(true);
}

void TFormParseVersesFromTextSettings::StoreTo(TQVProperties& Props) const
{
    Props.ParseToolAllowChapterOutRange = CheckBoxChapterOutRange->isChecked();
    Props.ParseToolAllowVerseOutRange = CheckBoxVerseOutRange->isChecked();
    // checkedId() is -1 when no button is checked; the lower limit turns that into 0, the Bible
    // Panel choice, so a negative value is never stored.
    Props.ParseToolClickAction = std::max(0, RadioGroupClickAction->checkedId());
}
