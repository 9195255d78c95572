/*
 * Turns typed verse references into a standardized form, with a live preview of what was
 * recognised. Each change of the edit runs UpdatePreview, which puts the trimmed text through the
 * parser made in the constructor and gives the outcome to the preview label and the OK button.
 * StandardizedRefs later runs the same parser over the same text, with the other setting for book
 * names. Without a KJV module there is no parser: the preview then stays at the "no verses" text,
 * OK stays disabled and the result is empty.
 */
#include "editor/widgets/InsertVerseRefs.h"

#include "editor/html/EditorLinkText.h"
#include "editor/widgets/LinkDialogControls.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/widgets/CustomScaleWidgets.h"
#include "render/html/ModuleServices.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNoVerses = QStringLiteral("No verses recognized or incomplete reference.");

/// A label that wraps its text and cuts what does not fit with an ellipsis at the end.
class TPreviewLabel : public QLabel
{
public:
    using QLabel::QLabel;
    void SetPreview(const QString& Text)
    {
        // The full text is kept apart from the label's own text, which may already be cut: a label
        // that grows wider can then show more of it again.
        FText = Text;
        Elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // The cut depends on the width, so it is worked out again from the full text after each
        // resize.
        Elide();
    }

private:
    void Elide()
    {
        // Three lines at most; beyond them the end is cut.
        const QFontMetrics metrics(font());
        // The text is measured as one long line with room for three label widths: a label 400
        // pixels wide allows 1200 pixels of text. The lower bound of 1 keeps the room positive
        // while the label has no width yet.
        const int room = std::max(1, contentsRect().width()) * 3;
        setText(metrics.elidedText(FText, Qt::ElideRight, room));
    }
    QString FText;
};

} // namespace

TFormInsertVerseRefs::TFormInsertVerseRefs(TModuleServices& Modules, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInsertVerseRefs"));
    setWindowTitle(QStringLiteral("Insert Verse References"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* explanation = new QLabel(
        QStringLiteral("Verse references are automatically linked when you save your entry in the editor. "
                       "Recognized verse references are shown as links in the Book and Commentary panels. It is "
                       "usually unnecessary to do any special tagging of verse references in the text.\n\n"
                       "However, using the Insert Verse References function can help if you are having "
                       "difficulty specifying verse references that the editor can recognize. Using this "
                       "function will convert your references to the standardized Orrindel format and tag "
                       "them with pound symbols (#) to aid automatic verse recognition."),
        this);
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);

    auto* refsGroup = new QGroupBox(QStringLiteral("Enter References"), this);
    auto* example = new QLabel(QStringLiteral("Example: Gen 1:1,31; Ex 20:11"), refsGroup);
    EditRefs = new QLineEdit(refsGroup);
    EditRefs->setObjectName(QStringLiteral("EditRefs"));
    EditRefs->setMaxLength(255);
    example->setBuddy(EditRefs);
    auto* refsLayout = new QVBoxLayout(refsGroup);
    refsLayout->addWidget(example);
    refsLayout->addWidget(EditRefs);

    auto* previewGroup = new QGroupBox(QStringLiteral("Recognized as:"), this);
    // UpdatePreview casts LabelPreview back to TPreviewLabel without a check, so the label made
    // here must stay of that type.
    auto* preview = new TPreviewLabel(previewGroup);
    LabelPreview = preview;
    LabelPreview->setObjectName(QStringLiteral("LabelPreview"));
    LabelPreview->setTextFormat(Qt::PlainText);
    LabelPreview->setWordWrap(true);
    // Room for the three lines that Elide counts on is reserved from the start, even while the
    // preview is short.
    LabelPreview->setMinimumHeight(3 * QFontMetrics(LabelPreview->font()).lineSpacing());
    LabelPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (new QVBoxLayout(previewGroup))->addWidget(LabelPreview);

    QHBoxLayout* buttons = OkCancelRow(*this, ButtonOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(refsGroup);
    layout->addWidget(previewGroup);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The parser stays null without a KJV; both functions that use it test for that.
    if (TQVBibleModule* kjv = Modules.KJVBible())
        VerseParser = CreateVerseRefsRegex(*kjv);
    connect(EditRefs, &QLineEdit::textChanged, this, &TFormInsertVerseRefs::UpdatePreview);
    resize(440, 0);
    ApplyTouchScaleUp(this);
    // Nothing has changed the edit yet, so the first preview and the disabled OK button need this
    // direct call.
    UpdatePreview();
}

// Defined here because the header only declares TVerseLinkRegex, and the unique_ptr needs the
// whole type to delete it.
TFormInsertVerseRefs::~TFormInsertVerseRefs() = default;

QString TFormInsertVerseRefs::RefsEntered() const
{
    return EditRefs->text().trimmed();
}

void TFormInsertVerseRefs::SetRefsEntered(const QString& Value)
{
    EditRefs->setText(Value); // longer than the edit takes: cut as typing would be
    // With everything selected, the next typing replaces the earlier references.
    EditRefs->selectAll();
}

QString TFormInsertVerseRefs::StandardizedRefs() const
{
    return VerseParser ? ReadableVerseRefs(*VerseParser, RefsEntered(), false) : QString();
}

void TFormInsertVerseRefs::UpdatePreview()
{
    // An empty result stands for a missing parser as well as for nothing recognised, so the one
    // test below serves both the message and the button.
    const QString readable = VerseParser ? ReadableVerseRefs(*VerseParser, RefsEntered(), true) : QString();
    static_cast<TPreviewLabel*>(LabelPreview)->SetPreview(readable.isEmpty() ? kNoVerses : readable);
    ButtonOK->setEnabled(!readable.isEmpty());
}

void TFormInsertVerseRefs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is kept between uses, so the focus is put back into the edit at each showing.
    EditRefs->setFocus();
}
