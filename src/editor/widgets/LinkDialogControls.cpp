/*
 * Builds the parts that link dialogs have in common: a captioned edit with an optional
 * explanation, and the closing button row. New edits and buttons go back through reference
 * parameters, while the returned group or row is left for the caller to place in its own layout.
 */
#include "editor/widgets/LinkDialogControls.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString kAnchorTextExplanation =
    QStringLiteral("Enter the text for the visible portion of the link.\nLeave blank for default.");

QGroupBox* EditGroup(QWidget* Parent, const QString& Caption, const QString& Explanation, QLineEdit*& Edit,
                     const char* Name)
{
    auto* group = new QGroupBox(Caption, Parent);
    auto* layout = new QVBoxLayout(group);
    // Stays null without an explanation; the edit then gets no buddy label.
    QLabel* label = nullptr;
    if (!Explanation.isEmpty()) {
        label = new QLabel(Explanation, group);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
    Edit = new QLineEdit(group);
    Edit->setObjectName(QString::fromLatin1(Name));
    if (label)
        label->setBuddy(Edit);
    layout->addWidget(Edit);
    return group;
}

QHBoxLayout* OkCancelRow(QDialog& Dialog, QPushButton*& OK, QPushButton* Left)
{
    OK = new QPushButton(QStringLiteral("OK"), &Dialog);
    OK->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &Dialog);
    QObject::connect(OK, &QPushButton::clicked, &Dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &Dialog, &QDialog::reject);
    // The row has no parent until the caller adds it to a layout; the two buttons already belong
    // to the dialog.
    auto* row = new QHBoxLayout;
    if (Left)
        row->addWidget(Left);
    row->addStretch(1);
    row->addWidget(OK);
    row->addWidget(cancel);
    return row;
}
