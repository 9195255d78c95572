/*
 * Lets the user choose how exported verses are formatted and shows a sample of the result at once.
 * The dialog edits FF, a working copy taken from the stored properties at each show; every click
 * changes one field of FF and redraws the preview. Only ExecuteAndStore writes FF back, and only
 * after OK, so running the dialog by exec() alone changes nothing in the store. DontUpdate holds
 * off the click handlers while the controls are being filled.
 */
#include "tools/widgets/DLGVerseFormat.h"

#include "modules/bible/QVBibleModule.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "render/html/ModuleServices.h"
#include "render/html/VerseFormat.h"
#include "render/widgets/FrameResourceView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDLGVerseFormat::TDLGVerseFormat(QWidget* parent) : QDialog(parent)
{
    // Controls.
    setObjectName(QStringLiteral("DLGVerseFormat"));
    setWindowTitle(QStringLiteral("Verse Export Formatting"));

    // The ten styles in five columns, filled column by column: A B | C D | ... | I J.
    auto* groupStyle = new QGroupBox(QStringLiteral(" Style "), this);
    groupStyle->setObjectName(QStringLiteral("RGStyle"));
    auto* styleGrid = new QGridLayout(groupStyle);
    FRGStyle = new QButtonGroup(this);
    for (int style = 0; style < 10; ++style) {
        auto* button = new QRadioButton(QString(QChar(u'A' + style)), groupStyle);
        // The button's id is the style number itself, so ids can go straight into
        // FF.VerseExportStyle and back.
        FRGStyle->addButton(button, style);
        // The remainder gives the row and the quotient the column: style 3, "D", goes to row 1,
        // column 1.
        styleGrid->addWidget(button, style % 2, style / 2);
    }

    auto makeCheck = [this](const char* caption) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), this);
        return box;
    };
    FCheckVersionTag = makeCheck("Include Version Tag");
    FCheckBoldTags = makeCheck("Bold Verse Tags");
    FCheckPlainText = makeCheck("Plain Text Only for Clipboard");
    FCheckItalics = makeCheck("Use Italic Formatting");
    FCheckBrackets = makeCheck("Include Brackets for Italic Words");
    FCheckParaMarks = makeCheck("Include Paragraph Markers");
    FCheckFootnotes = makeCheck("Include Footnotes (if any)");
    // This box cannot be clicked and has no entry in the field table below, so FF.IncludeFootnotes
    // passes through the dialog unchanged.
    FCheckFootnotes->setEnabled(false);
    FCheckFootnotes->setVisible(false);
    auto* checks = new QGridLayout;
    checks->addWidget(FCheckVersionTag, 0, 0);
    checks->addWidget(FCheckBoldTags, 1, 0);
    checks->addWidget(FCheckPlainText, 2, 0);
    checks->addWidget(FCheckItalics, 0, 1);
    checks->addWidget(FCheckBrackets, 1, 1);
    checks->addWidget(FCheckParaMarks, 2, 1);
    checks->addWidget(FCheckFootnotes, 3, 0);

    FGroupExample = new QGroupBox(QStringLiteral(" Example "), this);
    FMemoPreview = new QPlainTextEdit(FGroupExample);
    FMemoPreview->setObjectName(QStringLiteral("MemoPreview"));
    FMemoPreview->setReadOnly(true);
    FMemoPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FMemoPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FHTMLPreview = new TFrameResourceView(FGroupExample);
    FHTMLPreview->SetViewProperties(TPropertiesResourceView());
    FHTMLPreview->SetNoSelectMode();
    // Both previews share one layout; UpdatePreview hides one of them, and the other takes the
    // space.
    auto* exampleLayout = new QVBoxLayout(FGroupExample);
    exampleLayout->addWidget(FMemoPreview);
    exampleLayout->addWidget(FHTMLPreview);

    FOKButton = new QPushButton(QStringLiteral("OK"), this);
    FOKButton->setDefault(true);
    FCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    FHelpButton = new QPushButton(QStringLiteral("&Help"), this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FOKButton);
    buttons->addWidget(FCancelButton);
    buttons->addWidget(FHelpButton);
    buttons->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(groupStyle);
    left->addLayout(checks);
    left->addWidget(FGroupExample, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(560, 460);

    // Connections.
    connect(FRGStyle, &QButtonGroup::idClicked, this, [this](int style) {
        if (DontUpdate)
            return;
        FF.VerseExportStyle = style;
        UpdatePreview();
    });
    // Ties each box to the field it edits. A new option needs a row here as well as a line in
    // SetControls, or its clicks would not reach FF.
    const std::pair<QCheckBox*, bool TPropertiesFormatting::*> fields[] = {
        {FCheckVersionTag, &TPropertiesFormatting::IncludeVersionTag},
        {FCheckBoldTags, &TPropertiesFormatting::BoldTags},
        {FCheckPlainText, &TPropertiesFormatting::PlainTextClipboard},
        {FCheckItalics, &TPropertiesFormatting::ItalicFormatting},
        {FCheckBrackets, &TPropertiesFormatting::IncludeBrackets},
        {FCheckParaMarks, &TPropertiesFormatting::IncludeParaMarks},
    };
    for (const auto& [box, field] : fields)
        connect(box, &QCheckBox::clicked, this,
                [this, box = box, field = field] { CheckBoxClick(box, field); });
    connect(FOKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(FHelpButton, &QPushButton::clicked, this, [this] {
        if (OnHelp)
            OnHelp(kHelpContext);
    });

    // Initial state.
    ApplyTouchScaleUp(this);
}

void TDLGVerseFormat::showEvent(QShowEvent* event)
{
    // Decided at each show, so OnHelp can be set after the dialog is built.
    FHelpButton->setVisible(bool(OnHelp));
    DontUpdate = true;
    // FF must be loaded first, since the controls and the preview are both filled from it. Changes
    // left over from a cancelled run are overwritten here.
    FF = Properties.ExportFormatProperties;
    SetControls();
    UpdatePreview();
    DontUpdate = false;
    QDialog::showEvent(event);
}

bool TDLGVerseFormat::ExecuteAndStore()
{
    if (exec() != QDialog::Accepted)
        return false;
    Properties.ExportFormatProperties = FF;
    return true;
}

void TDLGVerseFormat::SetControls()
{
    // A stored style outside 0 to 9 has no button, and the selection then stays as it was.
    if (QAbstractButton* button = FRGStyle->button(FF.VerseExportStyle))
        button->setChecked(true);
    FCheckVersionTag->setChecked(FF.IncludeVersionTag);
    FCheckBoldTags->setChecked(FF.BoldTags);
    FCheckPlainText->setChecked(FF.PlainTextClipboard);
    FCheckItalics->setChecked(FF.ItalicFormatting);
    FCheckBrackets->setChecked(FF.IncludeBrackets);
    FCheckParaMarks->setChecked(FF.IncludeParaMarks);
    FCheckFootnotes->setChecked(FF.IncludeFootnotes);
}

void TDLGVerseFormat::CheckBoxClick(QCheckBox* box, bool TPropertiesFormatting::*field)
{
    if (DontUpdate)
        return;
    // Writes through the member pointer, so one handler serves all the boxes in the table.
    FF.*field = box->isChecked();
    UpdatePreview();
}

void TDLGVerseFormat::UpdatePreview()
{
    // The plain-text option decides both which pane is visible and which form of text is made, so
    // the two must use the same flag.
    const bool html = !FF.PlainTextClipboard;
    FMemoPreview->setVisible(!html);
    FHTMLPreview->setVisible(html);
    const TQVBibleModule* kjv = MainModules ? MainModules->KJVBible() : nullptr;
    QString text;
    // The sample verses are formatted only when the KJV reaches the last of them. Otherwise the
    // text stays empty and the preview is cleared instead of keeping an old sample.
    if (kjv && kjv->NumberOfVerses() >= kPreviewLastVerse)
        text = FormatVerseSpan(kPreviewFirstVerse, kPreviewLastVerse, *kjv, FF, html, false);
    if (html)
        FHTMLPreview->LoadGenericText(text);
    else
        FMemoPreview->setPlainText(text);
}
