// Live spelling in the entry editor over the real main window (the cases skip without the default
// library or the en_US dictionary): a right-click on a word marked misspelt offers its suggestions and
// the spelling commands before the editing ones, and each command acts on the page and the checker.

#include "EditorFormFixture.h"
#include "platform/StartupFolders.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

class EditorFormSpelling : public EditorForm_
{
protected:
    void SetUp() override
    {
        EditorForm_::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!FindDictionary())
            GTEST_SKIP() << "no en_US dictionary (scripts/setup installs it)";
    }

    /// The number of live marks the page draws.
    static int Marks(TEditorDesignView* view)
    {
        return RunInPage(view, QStringLiteral("document.querySelectorAll('[data-orrindel-spell] *').length"))
            .toInt();
    }
    /// The middle of `word`'s first occurrence in the page, in the view's pixels; null when absent.
    static QPoint PointOnWord(TEditorDesignView* view, const QString& word)
    {
        const QVariantList box =
            RunInPage(
                view,
                QStringLiteral("(function(w){var t=document.createTreeWalker(document.body,"
                               "NodeFilter.SHOW_TEXT);for(var n=t.nextNode();n;n=t.nextNode()){"
                               "var i=n.data.indexOf(w);if(i<0)continue;var r=document.createRange();"
                               "r.setStart(n,i);r.setEnd(n,i+w.length);var b=r.getBoundingClientRect();"
                               "return [b.left+b.width/2,b.top+b.height/2];}return null;})(%1)")
                    .arg(QString::fromUtf8(QJsonDocument(QJsonArray{word}).toJson(QJsonDocument::Compact))
                             .mid(1)
                             .chopped(1)))
                .toList();
        if (box.size() != 2)
            return {};
        const qreal zoom = view->zoomFactor();
        return QPointF(box[0].toDouble() * zoom, box[1].toDouble() * zoom).toPoint();
    }
    /// Right-clicks `word` in the page as the mouse does and returns the menu that pops up.
    static QMenu* RightClick(TEditorDesignView* view, const QString& word)
    {
        const QPoint point = PointOnWord(view, word);
        EXPECT_FALSE(point.isNull()) << word.toStdString();
        QWidget* input = view->focusProxy() ? view->focusProxy() : view;
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(point), input->mapToGlobal(QPointF(point)), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(input, &event);
        }
        QMenu* menu = nullptr;
        EXPECT_TRUE(WaitUntil(
            [&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr;
            },
            10000));
        return menu;
    }
    static QAction* Command(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    static QStringList Texts(QMenu* menu)
    {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return texts;
    }
};

TEST_F(EditorFormSpelling, ARightClickOnAMisspeltWordOffersItsSuggestions)
{
    TEditorForm* editor = OpenComment(V(43, 3, 16));
    ASSERT_TRUE(editor);
    TEditorDesignView* view = editor->DesignView();
    TypeAtEnd(editor, QStringLiteral(" Thsi is mine, Zqxvy's too."));
    ASSERT_TRUE(WaitUntil([&] { return Marks(view) >= 2; }, 10000));

    QMenu* menu = RightClick(view, QStringLiteral("Thsi"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), QStringLiteral("SpellingPopupMenu"));
    const QStringList texts = Texts(menu);
    EXPECT_EQ(texts.value(0), QStringLiteral("This")) << texts.join(u',').toStdString();
    for (const char* command :
         {"Ignore", "Ignore All", "Add to dictionary", "Change All", "Spelling...", "Copy"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(command))) << command;
    EXPECT_LT(texts.indexOf(QStringLiteral("Spelling...")), texts.indexOf(QStringLiteral("Copy")))
        << "the spelling commands come first";
    QPixmap picture = editor->grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(editor->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
    }
    EXPECT_TRUE(picture.save(QStringLiteral(ORRINDEL_SCREENS_DIR "/EditorSpellingMenu.png")));

    // A suggestion replaces the word; its mark goes.
    Command(menu, QStringLiteral("This"))->trigger();
    menu->close();
    EXPECT_TRUE(WaitUntil([&] { return PageText(view).contains(QStringLiteral("This is mine, Zqxvy's")); }))
        << PageText(view).toStdString();

    // "Add to dictionary": into the user's custom dictionary, and no longer marked.
    menu = RightClick(view, QStringLiteral("Zqxvy"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Texts(menu).contains(QStringLiteral("Add to dictionary")));
    Command(menu, QStringLiteral("Add to dictionary"))->trigger();
    menu->close();
    EXPECT_TRUE(WaitUntil([&] { return Marks(view) == 0; }, 10000));
    QFile custom(CustomDictionaryFileName(SettingsFolder));
    ASSERT_TRUE(custom.open(QIODevice::ReadOnly));
    EXPECT_TRUE(custom.readAll().contains("Zqxvy's"));

    // Elsewhere the menu is the editing one.
    menu = RightClick(view, QStringLiteral("mine"));
    ASSERT_TRUE(menu);
    EXPECT_NE(menu->objectName(), QStringLiteral("SpellingPopupMenu"));
    EXPECT_FALSE(Texts(menu).contains(QStringLiteral("Add to dictionary")));
    menu->close();

    TModalDriver driver;
    driver.ThenAnswer(QMessageBox::No);
    EXPECT_TRUE(editor->close());
}

} // namespace
