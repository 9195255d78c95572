// The image viewer over a main window on the default library (the cases skip without it), with a
// picture folder made by the test beside the program: the Images menu, program links to pictures,
// zooming, copying, printing, and pictures that cannot be shown.
#include "MainWindowFixture.h"
#include "WaitFor.h"
#include "editor/widgets/ImageViewForm.h"
#include "fixtures/FakeEditor.h"
#include "mainwindow/widgets/commands/MainImages.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QPrinter>
#include <QSlider>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <zlib.h>

#include <utility>

namespace {

/// A PNG file that claims `Width` x `Height` pixels and holds a few bytes of them: a reader that
/// believed the header would ask for gigabytes before it found the data missing.
QByteArray PngBomb(quint32 Width, quint32 Height)
{
    auto be32 = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    auto chunk = [&](const char* Type, const QByteArray& Data) {
        const QByteArray body = QByteArray(Type) + Data;
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
        return be32(quint32(Data.size())) + body + be32(crc);
    };
    const QByteArray header = be32(Width) + be32(Height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4)) + chunk("IEND", {});
}

class MainImages : public TMainWindowFixture
{
protected:
    /// A picture of `Size` in `Colour`, with a diagonal line so that its drawing can be seen.
    void Picture(const QString& Relative, const QSize& Size, Qt::GlobalColor Colour)
    {
        const QString path = FProgram + QStringLiteral("Images/") + Relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QImage image(Size, QImage::Format_RGB32);
        image.fill(Colour);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(0, 0, Size.width(), Size.height());
        painter.end();
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    }
    void RawFile(const QString& Relative, const QByteArray& Bytes)
    {
        QFile file(FProgram + QStringLiteral("Images/") + Relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
    }
    /// The window over the library, its picture folder scanned.
    void Start()
    {
        StartShownOverLibrary();
        if (!FMain)
            return;
        Settle();
        ASSERT_TRUE(WaitFor([this] { return !FMain->Images().Scanning(); }));
    }
    TImageViewForm& Viewer() const { return FMain->Images().Viewer(); }
    QAction* MenuItem(const QString& Text) const
    {
        for (QAction* action : FMain->ImagesMenu->actions())
            if (action->text() == Text)
                return action;
        return nullptr;
    }
    QStringList MenuTexts() const
    {
        QStringList texts;
        for (QAction* action : FMain->ImagesMenu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    void Wheel(int Delta)
    {
        QWidget* viewport = Viewer().ImageBox->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
};

TEST_F(MainImages, TheImagesMenuOpensTheViewerOnAFolderAndItsPictures)
{
    Picture(QStringLiteral("Maps/Jerusalem.JPG"), {900, 600}, Qt::darkCyan);
    Picture(QStringLiteral("Maps/Canaan.png"), {300, 200}, Qt::yellow);
    Picture(QStringLiteral("Maps/Old/Ur.png"), {40, 30}, Qt::red);
    Picture(QStringLiteral("Temple.png"), {200, 200}, Qt::green);
    Picture(QStringLiteral("Sea & Shore/Coast.png"), {20, 20}, Qt::blue);
    ASSERT_TRUE(QDir().mkpath(FProgram + QStringLiteral("Images/Empty")));
    Start();
    if (!FMain)
        return;

    EXPECT_EQ(Viewer().ImageCount(), 5);
    // Subfolders before their folder; empty folders and the picture folder itself get no item. An
    // "&" in a name shows as itself, not as a mnemonic.
    EXPECT_EQ(MenuTexts(), (QStringList{"Open Image Viewer", "-", "Old", "Maps", "Sea && Shore"}));
    for (QAction* action : FMain->ImagesMenu->actions())
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();

    MenuItem(QStringLiteral("Maps"))->trigger();
    ASSERT_TRUE(WaitFor([this] { return Viewer().isVisible(); }));
    QTreeWidgetItem* maps = Viewer().TreeView->currentItem();
    ASSERT_TRUE(maps);
    EXPECT_EQ(maps->text(0), QStringLiteral("Maps"));
    EXPECT_TRUE(maps->isExpanded());
    EXPECT_EQ(Viewer().windowTitle(), QStringLiteral("No image selected - Orrindel Image Viewer"));
    EXPECT_FALSE(Viewer().ActionCopy->isEnabled());
    EXPECT_FALSE(Viewer().ActionPrintImage->isEnabled());

    // Sorted by name: Canaan, Jerusalem, then the subfolder Old.
    ASSERT_EQ(maps->childCount(), 3);
    EXPECT_EQ(maps->child(2)->text(0), QStringLiteral("Old"));
    Viewer().TreeView->setCurrentItem(maps->child(1));
    EXPECT_EQ(Viewer().windowTitle(), QStringLiteral("Jerusalem - Orrindel Image Viewer"));
    EXPECT_EQ(Viewer().CurrentImage(), QStringLiteral("orrindel://image/Maps/Jerusalem.JPG"));
    EXPECT_TRUE(Viewer().ActionCopy->isEnabled());
    EXPECT_TRUE(Viewer().ActionPrintImage->isEnabled());
    // No entry is being edited: nothing to send a link to.
    EXPECT_FALSE(Viewer().ActionSendLinkToEditor->isEnabled());
    Settle();
    // Fitted: a picture wider than the box shows smaller than its size, never enlarged.
    const int fitted = Viewer().Scale();
    EXPECT_LT(fitted, 100);
    EXPECT_EQ(Viewer().TrackBarZoom->value(), fitted);
    EXPECT_EQ(Viewer().LabelZoom->text(), QStringLiteral("Zoom: %1%").arg(fitted));

    // The wheel zooms by |delta| / 16, at least 5; the smooth drawing waits for a pause.
    Wheel(120);
    EXPECT_EQ(Viewer().Scale(), fitted + 7);
    EXPECT_FALSE(Viewer().ActionFitToWindow->isChecked());
    EXPECT_FALSE(Viewer().SmoothNow());
    EXPECT_TRUE(WaitFor([this] { return Viewer().SmoothNow(); }, 5000));
    Wheel(-240);
    EXPECT_EQ(Viewer().Scale(), fitted - 8);
    // A touchpad's pinch: two steps of +25 % from where it began.
    for (auto [type, value] : {std::pair{Qt::BeginNativeGesture, 0.0},
                               {Qt::ZoomNativeGesture, 0.25},
                               {Qt::ZoomNativeGesture, 0.25},
                               {Qt::EndNativeGesture, 0.0}}) {
        QWidget* viewport = Viewer().ImageBox->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  viewport->mapToGlobal(at), value, QPointF());
        QApplication::sendEvent(viewport, &event);
    }
    EXPECT_EQ(Viewer().Scale(), qRound((fitted - 8) * 1.5625));
    Viewer().ActionFitToWindow->trigger(); // off
    Viewer().ActionFitToWindow->trigger(); // on again
    EXPECT_EQ(Viewer().Scale(), fitted);
    Settle();
    EXPECT_TRUE(SaveScreenshot(Viewer(), QStringLiteral("mainwindow-image-viewer")));

    Viewer().ActionCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(900, 600));

    // "High quality resize" is kept in the settings and drawn at once.
    Viewer().CheckBoxHighQuality->click();
    EXPECT_FALSE(Properties.ImageResample);
    EXPECT_FALSE(FMain->Prefs().ReadBool(QStringLiteral("Misc"), QStringLiteral("ImageResample"), true));
    EXPECT_FALSE(Viewer().SmoothNow());
    Viewer().CheckBoxHighQuality->click();
    EXPECT_TRUE(Viewer().SmoothNow());
    EXPECT_TRUE(FMain->Prefs().ReadBool(QStringLiteral("Misc"), QStringLiteral("ImageResample"), false));

    // Esc closes the viewer, which keeps its place; "Open Image Viewer" brings it back on the same
    // picture.
    Viewer().move(40, 50);
    Viewer().ActionClose->trigger();
    EXPECT_FALSE(Viewer().isVisible());
    EXPECT_EQ(FMain->Prefs().ReadInteger(QStringLiteral("ImageViewForm"), QStringLiteral("Left"), -1),
              Viewer().x());
    FMain->Images().ActionImageViewer->trigger();
    EXPECT_TRUE(Viewer().isVisible());
    EXPECT_EQ(Viewer().CurrentName(), QStringLiteral("Jerusalem"));
}

TEST_F(MainImages, ProgramLinksShowTheirPicture)
{
    Picture(QStringLiteral("Maps/Jerusalem.JPG"), {120, 80}, Qt::darkCyan);
    Picture(QStringLiteral("Odd/<a> & \"b\" c.png"), {50, 50}, Qt::blue);
    Start();
    if (!FMain)
        return;

    struct Case
    {
        const char* Link;
        const char* Caption; ///< empty: the link is not known
    };
    const Case cases[] = {
        {"orrindel://image/maps\\jerusalem.jpg", "Jerusalem - Orrindel Image Viewer"},
        {"orrindel://image/Odd/%3Ca%3E%20&%20[q]b[q]%20c.png", "<a> & \"b\" c - Orrindel Image Viewer"},
        {"qvimage:Maps/Jerusalem.JPG", "Jerusalem - Orrindel Image Viewer"},
        {"orrindel://image/Maps", "No image selected - Orrindel Image Viewer"},
        {"orrindel://image/Maps/Nowhere.png", ""},
        {"orrindel://image/../Modules/KJV.qv5bible", ""},
    };
    for (const Case& c : cases) {
        FMessages.clear();
        Viewer().hide();
        FMain->LoadResourceLink(QString::fromUtf8(c.Link), false, true, nullptr);
        if (*c.Caption) {
            EXPECT_TRUE(Viewer().isVisible()) << c.Link;
            EXPECT_EQ(Viewer().windowTitle(), QString::fromUtf8(c.Caption)) << c.Link;
            EXPECT_TRUE(FMessages.isEmpty()) << c.Link;
        } else {
            EXPECT_FALSE(Viewer().isVisible()) << c.Link;
            EXPECT_EQ(FMessages, QStringList{QStringLiteral("Error: Image not found.")}) << c.Link;
        }
    }

    // An entry being edited receives a link whose name can neither end the attribute nor open a tag.
    ASSERT_TRUE(Viewer().SelectImage(QStringLiteral("odd/<a> & \"b\" c.png")));
    TFakeEditor editor;
    Viewer().UpdateActions();
    EXPECT_FALSE(Viewer().ActionSendLinkToEditor->isEnabled());
    editor.FEditing = true;
    Viewer().UpdateActions(); // as the picture's pop-up menu does when it opens
    ASSERT_TRUE(Viewer().ActionSendLinkToEditor->isEnabled());
    Viewer().ActionSendLinkToEditor->trigger();
    EXPECT_EQ(editor.Calls,
              QStringList{QStringLiteral(
                  "InsertResourceLink <a href=\"orrindel://image/Odd/%3Ca%3E%20&amp;%20[q]b[q]%20c.png\">"
                  "&lt;a&gt; &amp; &quot;b&quot; c</a>")});
}

TEST_F(MainImages, PicturesThatCannotBeShownSayWhy)
{
    Picture(QStringLiteral("good.png"), {64, 48}, Qt::magenta);
    RawFile(QStringLiteral("empty.png"), {});
    RawFile(QStringLiteral("corrupt.jpg"), QByteArray("\xff\xd8\xff\xe0 not really a JPEG", 22));
    RawFile(QStringLiteral("bomb.png"), PngBomb(60000, 60000));
    Start();
    if (!FMain)
        return;
    EXPECT_EQ(Viewer().ImageCount(), 4);

    for (const char* name : {"empty", "corrupt", "bomb"}) {
        ASSERT_TRUE(Viewer().SelectImage(QString::fromLatin1(name) + (name[0] == 'c' ? ".jpg" : ".png")));
        EXPECT_TRUE(Viewer().LabelPanel->isVisible()) << name;
        EXPECT_TRUE(Viewer().LabelPanel->text().startsWith(QStringLiteral("Unable to load image."))) << name;
        EXPECT_FALSE(Viewer().ActionCopy->isEnabled()) << name;
        EXPECT_FALSE(Viewer().TrackBarZoom->isEnabled()) << name;
    }
    SaveScreenshot(Viewer(), QStringLiteral("mainwindow-image-viewer-unreadable"));
    ASSERT_TRUE(Viewer().SelectImage(QStringLiteral("good.png")));
    EXPECT_TRUE(Viewer().ImageBox->isVisible());

    // Printing into a PDF file: the picture is on the page.
    const QString pdf = FHome.path() + QStringLiteral("/picture.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    Viewer().Printer = [&printer] { return &printer; };
    Viewer().ActionPrintImage->trigger();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("/Subtype /Image"));
}

TEST_F(MainImages, WithoutPicturesTheMenuIsDisabled)
{
    ASSERT_TRUE(QDir().mkpath(FProgram + QStringLiteral("Images/Empty")));
    Start();
    if (!FMain)
        return;
    EXPECT_EQ(Viewer().ImageCount(), 0);
    EXPECT_EQ(MenuTexts(), (QStringList{"Open Image Viewer", "-"}));
    EXPECT_FALSE(FMain->Images().ActionImageViewer->isEnabled());
    FMain->LoadResourceLink(QStringLiteral("orrindel://image/Images"), false, true, nullptr);
    EXPECT_EQ(FMessages, QStringList{QStringLiteral("Error: Image not found.")});
}

} // namespace
