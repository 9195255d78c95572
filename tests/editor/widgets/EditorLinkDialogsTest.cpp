// The editor's link dialogs over a main window with no books, commentaries or KJV: nothing to link
// leaves every choice and "OK" off, and the dialogs stay usable for Cancel.
#include "editor/widgets/EntryLinkSelection.h"
#include "editor/widgets/InsertVerseRefs.h"
#include "editor/widgets/ModuleSearchLink.h"

#include "fixtures/FakeMainServices.h"
#include "support/Screenshot.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

TEST(EditorLinkDialogs, WithoutModulesNothingCanBeConfirmed)
{
    TFakeMainServices owner;
    TFormEntryLinkSelection entry(owner, nullptr);
    entry.Reset();
    entry.show();
    for (QWidget* w : std::initializer_list<QWidget*>{entry.RadioButtonBook, entry.ComboBoxBook, entry.RadioButtonCmty,
                                                      entry.ComboBoxCmty, entry.ButtonOK})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(entry.SelectedModule(), nullptr);
    EXPECT_TRUE(SaveScreenshot(entry, QStringLiteral("editor-entry-link-no-modules")));

    TFormModuleSearchLink search(owner, owner, nullptr);
    search.InitializeBooks();
    search.show();
    search.EditSearchExpression->setText(QStringLiteral("faith"));
    EXPECT_TRUE(search.Link().isEmpty());
    EXPECT_FALSE(search.ButtonOK->isEnabled());
    EXPECT_FALSE(search.ButtonTest->isEnabled());
    EXPECT_FALSE(search.GroupBoxRange->isVisible());
    // A blank anchor takes the expression as typed.
    search.EditSearchExpression->setText(QStringLiteral(" faith "));
    EXPECT_EQ(search.AnchorText(), QStringLiteral(" faith "));
    EXPECT_TRUE(SaveScreenshot(search, QStringLiteral("editor-search-link-no-modules")));

    TFormInsertVerseRefs refs(owner, nullptr);
    refs.show();
    refs.SetRefsEntered(QStringLiteral("Gen 1:1"));
    EXPECT_FALSE(refs.ButtonOK->isEnabled());
    EXPECT_EQ(refs.LabelPreview->text(), QStringLiteral("No verses recognized or incomplete reference."));
    EXPECT_TRUE(refs.StandardizedRefs().isEmpty());
    // The edit takes 255 characters at most.
    refs.SetRefsEntered(QString(1000, QLatin1Char('x')));
    EXPECT_EQ(refs.EditRefs->text().size(), 255);
    EXPECT_TRUE(SaveScreenshot(refs, QStringLiteral("editor-verse-refs-no-kjv")));
}

} // namespace
