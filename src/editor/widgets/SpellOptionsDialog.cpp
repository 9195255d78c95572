/*
 * Shows four spell-check choices as check boxes and carries them between the settings file and the
 * dialog. FOptions is the state the methods share: SetOptions keeps the whole option record there
 * and sets the boxes, and Options lays the boxes' states over a copy of it. ExecuteAndStore joins
 * these into one round of load, modal run and save, so Cancel leaves the file untouched.
 */
#include "editor/widgets/SpellOptionsDialog.h"

#include "modules/widgets/CustomScaleWidgets.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TSpellOptionsDialog::TSpellOptionsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Spell Check Options"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    FLiveSpelling = new QCheckBox(QStringLiteral("Check spelling as you &type"), this);
    FUpperCase = new QCheckBox(QStringLiteral("Ignore words in &UPPERCASE"), this);
    FNumbers = new QCheckBox(QStringLiteral("Ignore words with &numbers"), this);
    FRepeated = new QCheckBox(QStringLiteral("Report &repeated words"), this);

    auto* group = new QGroupBox(QStringLiteral("Options"), this);
    auto* groupLayout = new QVBoxLayout(group);
    for (QCheckBox* box : {FLiveSpelling, FUpperCase, FNumbers, FRepeated})
        groupLayout->addWidget(box);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    FOKButton = buttons->button(QDialogButtonBox::Ok);
    FCancelButton = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // Until a file is read the boxes show the values of a new TSpellOptions; all four must exist
    // by now.
    SetOptions(FOptions);
    resize(320, sizeHint().height());
    ApplyTouchScaleUp(this);
}

void TSpellOptionsDialog::SetOptions(const TSpellOptions& Options)
{
    FOptions = Options;
    FLiveSpelling->setChecked(Options.LiveSpelling);
    FUpperCase->setChecked(Options.IgnoreUpperCase);
    FNumbers->setChecked(Options.IgnoreWordsWithNumbers);
    FRepeated->setChecked(Options.ReportRepeatedWords);
}

TSpellOptions TSpellOptionsDialog::Options() const
{
    // Starting from the kept record carries the options that have no box here back to the caller
    // unchanged.
    TSpellOptions options = FOptions;
    options.LiveSpelling = FLiveSpelling->isChecked();
    options.IgnoreUpperCase = FUpperCase->isChecked();
    options.IgnoreWordsWithNumbers = FNumbers->isChecked();
    options.ReportRepeatedWords = FRepeated->isChecked();
    return options;
}

bool TSpellOptionsDialog::ExecuteAndStore(const QString& FileName)
{
    // Loading at every run replaces box changes left over from an earlier cancelled run.
    SetOptions(LoadSpellOptions(FileName));
    if (exec() != QDialog::Accepted)
        return false;
    SaveSpellOptions(FileName, Options());
    return true;
}
