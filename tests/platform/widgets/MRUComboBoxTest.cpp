// The history combo box: the order and size of its history, its form in the settings store, the hint
// of the empty box and text dropped on it.
#include "platform/widgets/MRUComboBox.h"

#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

const QString kSection = QStringLiteral("MRUs");

// Each case gets a box of its own, so no history carries over. The expected list is read from the
// top, the reverse of the order of adding: a, b, c gives c, b, a.
TEST(MRUComboBox, HistoryIsMostRecentFirstWithoutDuplicates)
{
    struct Case
    {
        const char* Name;
        QStringList Added;
        // The history limit of the case. 25 is more than any list here needs, so only the case
        // with 3 makes items drop off.
        int Max;
        QStringList Expected;
    };
    const Case cases[] = {
        {"newest on top", {"a", "b", "c"}, 25, {"c", "b", "a"}},
        {"a repeat moves to the top", {"a", "b", "a"}, 25, {"a", "b"}},
        // Case matters: "God" and "god" are different searches.
        {"case forms are distinct", {"god", "God"}, 25, {"God", "god"}},
        {"empty text is no item", {"a", "", "b"}, 25, {"b", "a"}},
        {"blanks are kept", {" a ", "a"}, 25, {"a", " a "}},
        {"oldest drop off", {"a", "b", "c", "d"}, 3, {"d", "c", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMRUComboBox box;
        // Set before the first add, so the limit is in force while the history grows. With 3,
        // adding a, b, c, d leaves d, c, b.
        box.SetMaxHistory(c.Max);
        for (const QString& text : c.Added)
            box.AddToHistory(text);
        EXPECT_EQ(box.History(), c.Expected);
    }
}

TEST(MRUComboBox, AddingKeepsTheTypedText)
{
    TMRUComboBox box;
    box.AddToHistory(QStringLiteral("older"));
    box.setEditText(QStringLiteral("faith hope"));
    // Without an argument the text in the edit field is added, here "faith hope".
    box.AddToHistory();
    // Adding a given string changes the list alone. The edit field must still read "faith hope",
    // or a user would lose what was typed.
    box.AddToHistory(QStringLiteral("love"));
    EXPECT_EQ(box.currentText(), u"faith hope"_qs);
    EXPECT_EQ(box.History(), (QStringList{u"love"_qs, u"faith hope"_qs, u"older"_qs}));
}

TEST(MRUComboBox, HistoryLivesInTheStoreUnderItsId)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    // Items with the comma-text delimiter, quotes and blanks must come back unchanged.
    const QStringList items = {u"a, b"_qs, u"\"quoted\" word"_qs, u" both ends "_qs, u"plain"_qs};
    {
        // The box is declared after the store and so is destroyed first, while its store pointer
        // is still valid. The block also ends the first store before the file is opened again.
        TSettingsStore store(file);
        TMRUComboBox box;
        box.SetMruID(QStringLiteral("SearchBible"));
        box.SetHistoryStore(&store, kSection);
        // Added from last to first, because each add goes to the top. The history then has the
        // same order as `items`.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            box.AddToHistory(*it);
        // Checked while the box still lives, so the writing cannot be left to its destructor.
        EXPECT_TRUE(store.ValueExists(kSection, QStringLiteral("SearchBible")));
    }
    TSettingsStore reread(file);
    EXPECT_EQ(reread.ReadSection(kSection), QStringList{u"SearchBible"_qs}) << "one key per box";
    TMRUComboBox box;
    box.SetMruID(QStringLiteral("SearchBible"));
    // Binding the store must merge, not overwrite: this item stays on top and the four stored ones
    // follow, five in all.
    box.AddToHistory(QStringLiteral("typed before the store was bound"));
    box.SetHistoryStore(&reread, kSection);
    QStringList expected = items;
    expected.prepend(u"typed before the store was bound"_qs);
    EXPECT_EQ(box.History(), expected);

    // Another id reads nothing of it.
    TMRUComboBox other;
    other.SetMruID(QStringLiteral("SearchBibleRegex"));
    other.SetHistoryStore(&reread, kSection);
    EXPECT_TRUE(other.History().isEmpty());
    EXPECT_FALSE(reread.ValueExists(kSection, QStringLiteral("SearchBibleRegex")))
        << "an empty history writes no key";
}

TEST(MRUComboBox, HintShowsInTheEmptyBox)
{
    TMRUComboBox box;
    box.SetTextHint(QStringLiteral("Type search words here."));
    EXPECT_EQ(box.TextHint(), u"Type search words here."_qs);
    EXPECT_EQ(box.lineEdit()->placeholderText(), u"Type search words here."_qs);
}

TEST(MRUComboBox, DropReplacesTheTextWithItsFirstHundredCharactersAsACopy)
{
    struct Case
    {
        const char* Name;
        QString Dropped;
        QString Expected;
    };
    // Cut at 100 units, only the run of a remains. A b or c in the result would show a wrong limit
    // or a wrong end.
    const QString long250 = QString(100, u'a') + QString(100, u'b') + QString(50, u'c');
    const Case cases[] = {
        {"250 characters", long250, QString(100, u'a')},
        {"short text", u"grace"_qs, u"grace"_qs},
        // A pair of UTF-16 units at 100 and 101 stays whole or goes whole.
        {"surrogate pair across the cut", QString(99, u'a') + u"\U0001D11E"_qs + u"b"_qs, QString(99, u'a')},
        {"surrogate pair before the cut", QString(98, u'a') + u"\U0001D11E"_qs + u"b"_qs,
         QString(98, u'a') + u"\U0001D11E"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMRUComboBox box;
        box.setEditText(QStringLiteral("old text"));
        box.show();
        QMimeData data;
        data.setText(c.Dropped);
        const QPoint at(5, 5);
        // The source offers a move; the box must take a copy so the source keeps its text.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The events go to the line edit inside the box, so the box has to handle what reaches its
        // child.
        QApplication::sendEvent(box.lineEdit(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The event is set to a move first, so the copy read back below can only come from the
        // handling of the drop.
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(box.lineEdit(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        // The dropped text replaces "old text" as a whole; it is not inserted at the cursor.
        EXPECT_EQ(box.currentText(), c.Expected);
    }
}

TEST(MRUComboBox, DropWithoutTextIsRefused)
{
    TMRUComboBox box;
    box.setEditText(QStringLiteral("kept"));
    QMimeData data;
    // The data has only a binary format and no text, so there is nothing the box could take.
    data.setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02", 2));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Refused to begin with, so an accepted event would mean that a handler took it.
    enter.ignore();
    QApplication::sendEvent(box.lineEdit(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(box.currentText(), u"kept"_qs);
}

} // namespace
