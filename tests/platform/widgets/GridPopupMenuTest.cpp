// The popup menu whose items stand in columns: layout in columns, driven by the keyboard and the
// mouse, and its picture.
#include "platform/widgets/GridPopupMenu.h"

#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

/// A menu of three columns: "&Alpha" "Beta" "Gamma" | "&Delta" "Epsilon" | "Zeta" "&Eta" "Theta"
/// "Iota", with "Epsilon" disabled; `triggered` collects the texts of the items triggered.
struct TMenuFixture
{
    QWidget Owner;
    TGridPopupMenu* Menu = nullptr;
    QStringList Triggered;

    TMenuFixture()
    {
        Owner.resize(300, 200);
        Owner.show();
        Menu = new TGridPopupMenu(&Owner);
        const struct
        {
            const char* Text;
            bool NewColumn;
        } items[] = {{"&Alpha", false}, {"Beta", false},    {"Gamma", false},
                     {"&Delta", true},  {"Epsilon", false}, {"Zeta", true},
                     {"&Eta", false},   {"Theta", false},   {"Iota", false}};
        for (const auto& item : items) {
            auto* action = new QAction(QString::fromLatin1(item.Text), Menu);
            QObject::connect(action, &QAction::triggered, action,
                             [this, action] { Triggered << action->text().remove(QLatin1Char('&')); });
            Menu->AddItem(action, item.NewColumn);
        }
        Menu->Items().at(4)->setEnabled(false);
    }

    void Key(int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(Menu, &press);
    }
    QString Current() const
    {
        const int i = Menu->CurrentIndex();
        return i < 0 ? QString() : Menu->Items().at(i)->text().remove(QLatin1Char('&'));
    }
};

TEST(GridPopupMenu, ItemsStandInColumnsOfTheirBreaks)
{
    TMenuFixture f;
    EXPECT_EQ(f.Menu->ColumnCount(), 3);
    EXPECT_EQ(f.Menu->ItemColumns(), QList<int>({0, 0, 0, 1, 1, 2, 2, 2, 2}));
    f.Menu->Popup(f.Owner.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(f.Menu->isVisible());
    // Three columns side by side: the menu is wider than tall enough for the longest column only.
    EXPECT_GT(f.Menu->width(), 3 * f.Menu->fontMetrics().horizontalAdvance(QStringLiteral("Epsilon")));
    EXPECT_EQ(f.Current(), QStringLiteral("Alpha"));
    EXPECT_TRUE(SaveScreenshot(*f.Menu, QStringLiteral("grid-popup-menu")));

    f.Menu->Clear();
    EXPECT_EQ(f.Menu->ColumnCount(), 0);
    EXPECT_TRUE(f.Menu->Items().isEmpty());
}

TEST(GridPopupMenu, DividingBarTakesRoomBeforeItsColumn)
{
    QWidget owner;
    auto build = [&owner](bool bars) {
        auto* menu = new TGridPopupMenu(&owner);
        const char* texts[] = {"One", "Two", "Three", "Four"};
        for (int i = 0; i < 4; ++i)
            // Item 2 begins a column with a bar; the bar asked for on item 3 has no new column.
            menu->AddItem(new QAction(QString::fromLatin1(texts[i]), menu), i == 2,
                          bars && (i == 2 || i == 3));
        menu->Popup(owner.mapToGlobal(QPoint(0, 0)));
        return menu;
    };
    TGridPopupMenu* plain = build(false);
    TGridPopupMenu* barred = build(true);
    EXPECT_EQ(barred->ItemColumns(), plain->ItemColumns());
    EXPECT_FALSE(barred->ColumnHasBar(0));
    EXPECT_TRUE(barred->ColumnHasBar(1));
    EXPECT_FALSE(plain->ColumnHasBar(1));
    EXPECT_GT(barred->width(), plain->width());
    EXPECT_EQ(barred->height(), plain->height());
}

TEST(GridPopupMenu, KeyboardMovesInTheGridAndTriggers)
{
    struct Step
    {
        int Key;
        const char* Text;
        const char* Current; ///< the current item after the key
    };
    struct Case
    {
        const char* Name;
        std::vector<Step> Steps;
        const char* Triggered; ///< the item triggered at the end, "" none
        bool Open;             ///< the menu is still shown
    } const cases[] = {
        {"down and up wrap round the menu",
         {{Qt::Key_Down, "", "Beta"}, {Qt::Key_Up, "", "Alpha"}, {Qt::Key_Up, "", "Iota"}},
         "",
         true},
        // A disabled item is passed over.
        {"down skips disabled",
         {{Qt::Key_End, "", "Iota"},
          {Qt::Key_Home, "", "Alpha"},
          {Qt::Key_Right, "", "Delta"},
          {Qt::Key_Down, "", "Zeta"}},
         "",
         true},
        // Right and Left keep the row, or take the nearest enabled item above it; they wrap round.
        {"right and left keep the row",
         {{Qt::Key_Down, "", "Beta"},
          {Qt::Key_Right, "", "Delta"},
          {Qt::Key_Right, "", "Zeta"},
          {Qt::Key_Down, "", "Eta"},
          {Qt::Key_Right, "", "Beta"},
          {Qt::Key_Left, "", "Eta"},
          {Qt::Key_Down, "", "Theta"},
          {Qt::Key_Left, "", "Delta"}},
         "",
         true},
        {"enter triggers", {{Qt::Key_Down, "", "Beta"}, {Qt::Key_Return, "", "Beta"}}, "Beta", false},
        {"mnemonic triggers", {{Qt::Key_E, "e", "Alpha"}}, "Eta", false},
        {"escape closes", {{Qt::Key_Down, "", "Beta"}, {Qt::Key_Escape, "", "Beta"}}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMenuFixture f;
        f.Menu->Popup(f.Owner.mapToGlobal(QPoint(10, 10)));
        for (const Step& step : c.Steps) {
            f.Key(step.Key, QString::fromLatin1(step.Text));
            if (f.Menu->isVisible()) {
                EXPECT_EQ(f.Current(), QString::fromLatin1(step.Current)) << step.Key;
            }
        }
        EXPECT_EQ(f.Triggered.join(QLatin1Char(',')), QString::fromLatin1(c.Triggered));
        EXPECT_EQ(f.Menu->isVisible(), c.Open);
    }
}

TEST(GridPopupMenu, MouseHighlightsAndTriggers)
{
    TMenuFixture f;
    f.Menu->Popup(f.Owner.mapToGlobal(QPoint(10, 10)));
    // The middle of "Theta": the third column's third row.
    const int rowHeight = (f.Menu->height()) / 4;
    const QPointF theta(f.Menu->width() - 10, rowHeight * 2.5);
    QMouseEvent move(QEvent::MouseMove, theta, f.Menu->mapToGlobal(theta), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.Menu, &move);
    EXPECT_EQ(f.Current(), QStringLiteral("Theta"));
    QMouseEvent release(QEvent::MouseButtonRelease, theta, f.Menu->mapToGlobal(theta), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.Menu, &release);
    EXPECT_EQ(f.Triggered, QStringList({QStringLiteral("Theta")}));
    EXPECT_FALSE(f.Menu->isVisible());
}

// Opened beside a click's point, the menu keeps clear of where a second click still makes a double
// click (it would pick an item), also where the screen's edges turn it to the pointer's other side.
TEST(GridPopupMenu, BesideAPointItLeavesThePointFreeAndStaysOnTheScreen)
{
    TMenuFixture f;
    const QScreen* screen = QGuiApplication::screenAt(f.Owner.mapToGlobal(QPoint(0, 0)));
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    struct Case
    {
        const char* Where;
        QPoint Point;
    } const cases[] = {
        {"top left", area.topLeft() + QPoint(20, 20)},
        {"middle", area.center()},
        {"right edge", QPoint(area.right() - 5, area.center().y())},
        {"bottom edge", QPoint(area.center().x(), area.bottom() - 5)},
        {"bottom right corner", area.bottomRight() - QPoint(3, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Where);
        f.Menu->PopupBeside(c.Point);
        ASSERT_TRUE(f.Menu->isVisible());
        // A pop-up has no frame of the window manager's.
        const QRect menu = f.Menu->geometry();
        const QRect doubleClick(c.Point - QPoint(distance, distance), c.Point + QPoint(distance, distance));
        EXPECT_FALSE(menu.intersects(doubleClick))
            << menu.x() << "," << menu.y() << " " << menu.width() << "x" << menu.height() << " at "
            << c.Point.x() << "," << c.Point.y();
        EXPECT_TRUE(area.contains(menu));
        f.Menu->close();
    }
}

/// A click through the window system on `point` of `widget` (the press and the release go where
/// the window system sends them: to the open popup, when there is one).
void Click(QWidget& widget, const QPoint& point)
{
    QWindow* window = widget.window()->windowHandle();
    const QPoint at = widget.mapTo(widget.window(), point);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
}

TEST(GridPopupMenu, AClickOnTheOpeningButtonLeavesItOpenAndASecondClosesIt)
{
    TMenuFixture f;
    auto* layout = new QVBoxLayout(&f.Owner);
    auto* button = new QPushButton(QStringLiteral("Open"), &f.Owner);
    layout->addWidget(button);
    layout->addStretch();
    f.Menu->SetNoReplayWidget(button);
    int opened = 0;
    // Opened on the press, as a drop-down arrow does; the release of the same click follows.
    QObject::connect(button, &QPushButton::pressed, button, [&] {
        ++opened;
        f.Menu->Popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    f.Owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.Owner));
    Click(*button, button->rect().center());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(f.Menu->isVisible());
    EXPECT_TRUE(f.Triggered.isEmpty());
    // A second click on the button closes the menu without opening it again.
    Click(*button, button->rect().center());
    EXPECT_FALSE(f.Menu->isVisible());
    EXPECT_EQ(opened, 1);
}

TEST(GridPopupMenu, InsideASubmenuItOpensWithTheMenuAndItsTriggerClosesEveryMenu)
{
    TMenuFixture f;
    QMenu top(&f.Owner);
    QAction* first = top.addAction(QStringLiteral("First"));
    QMenu* sub = top.addMenu(QStringLiteral("Columns"));
    f.Menu->EmbedIn(sub);
    EXPECT_NE(top.actions().at(1)->menu(), nullptr); // an item with a submenu arrow
    top.popup(f.Owner.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    top.setActiveAction(first);
    const auto key = [](QWidget* to, int k) { QTest::keyClick(to, static_cast<Qt::Key>(k)); };
    key(&top, Qt::Key_Down);
    EXPECT_EQ(top.activeAction(), sub->menuAction());
    // Right opens the submenu with the grid's first item current; Left goes back.
    key(&top, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sub->isVisible(); }, 3000));
    EXPECT_EQ(f.Current(), QStringLiteral("Alpha"));
    EXPECT_GE(sub->width(), f.Menu->width());
    EXPECT_TRUE(SaveScreenshot(*sub, QStringLiteral("grid-popup-submenu")));
    key(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sub->isVisible(); }, 3000));
    EXPECT_TRUE(top.isVisible());
    // Again, and an item chosen with the keys closes both menus.
    key(&top, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sub->isVisible(); }, 3000));
    key(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(f.Current(), QStringLiteral("Delta"));
    key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f.Triggered, QStringList{QStringLiteral("Delta")});
    EXPECT_FALSE(sub->isVisible());
    EXPECT_FALSE(top.isVisible());

    // The mouse resting on the item opens the submenu.
    top.popup(f.Owner.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    QTest::mouseMove(top.windowHandle(), top.actionGeometry(sub->menuAction()).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sub->isVisible(); }, 3000));
    top.close();
}

} // namespace
