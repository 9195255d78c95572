// The program's media object over the system's back end: a tiny WAV file made here loads (told from
// the event loop), plays (the position advances) and stops by itself at the end of its range; files
// that cannot play are refused with their name; an open that a newer one replaced is never told.

#include "tools/widgets/MultimediaAudioMedia.h"

#include "fixtures/ToneWav.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString WriteFile(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes)
{
    QFile file(Dir.filePath(Name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
    return file.fileName();
}

bool WaitUntil(const std::function<bool()>& Done, int Ms)
{
    QDeadlineTimer deadline(Ms);
    while (!Done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return Done();
}

/// Opens `File` and waits for the outcome: the error, empty when the file loaded. The outcome is
/// told from the event loop, never inside Open.
QString OpenAndWait(TMultimediaAudioMedia& Media, const QString& File)
{
    bool done = false;
    QString error;
    Media.Open(File, [&](const QString& Error) {
        error = Error;
        done = true;
    });
    EXPECT_FALSE(done) << File.toStdString();
    EXPECT_TRUE(WaitUntil([&] { return done; }, 20000)) << File.toStdString();
    return error;
}

TEST(MultimediaAudioMedia, TinyWavPlaysAndItsRangeStopsByItself)
{
    QTemporaryDir dir;
    // "#" and "?" in a name are no URL syntax for a local file.
    const QString file = WriteFile(dir, QStringLiteral("Psalm #119?.wav"), ToneWav(1500));
    TMultimediaAudioMedia media(true);
    ASSERT_EQ(OpenAndWait(media, file), QString());
    EXPECT_EQ(media.FileName(), file);
    EXPECT_NEAR(double(media.Length()), 1500.0, 50.0);
    EXPECT_EQ(media.Mode(), TAudioMediaMode::mmStopped);

    media.SetRange(200, 700);
    media.Play();
    EXPECT_EQ(media.Mode(), TAudioMediaMode::mmPlaying);
    EXPECT_TRUE(WaitUntil([&] { return media.Position() > 300; }, 3000)) << media.Position();
    EXPECT_TRUE(WaitUntil([&] { return media.Mode() == TAudioMediaMode::mmStopped; }, 3000));
    EXPECT_GE(media.Position(), 650);
    EXPECT_LT(media.Position(), 1100);

    // Paused playback stays where it is; resumed it runs on to the end of the file.
    media.SetRange(0, media.Length());
    media.Play();
    media.Pause();
    EXPECT_EQ(media.Mode(), TAudioMediaMode::mmPaused);
    media.Resume();
    EXPECT_TRUE(WaitUntil([&] { return media.Mode() == TAudioMediaMode::mmStopped; }, 5000));
    media.Close();
    EXPECT_EQ(media.FileName(), QString());
    EXPECT_EQ(media.Mode(), TAudioMediaMode::mmNotReady);
}

TEST(MultimediaAudioMedia, AnOpenReplacedBeforeItEndsIsNeverTold)
{
    QTemporaryDir dir;
    const QString first = WriteFile(dir, QStringLiteral("first.wav"), ToneWav(800));
    const QString second = WriteFile(dir, QStringLiteral("second.wav"), ToneWav(1200));
    TMultimediaAudioMedia media(true);
    QStringList told;
    media.Open(first, [&](const QString& Error) { told << QStringLiteral("first:") + Error; });
    media.Open(second, [&](const QString& Error) { told << QStringLiteral("second:") + Error; });
    EXPECT_TRUE(WaitUntil([&] { return !told.isEmpty(); }, 20000));
    EXPECT_EQ(told, QStringList{QStringLiteral("second:")});
    EXPECT_EQ(media.FileName(), second);
    EXPECT_NEAR(double(media.Length()), 1200.0, 50.0);
    // Closed before it ends: never told, nothing loaded.
    media.Open(first, [&](const QString& Error) { told << QStringLiteral("closed:") + Error; });
    media.Close();
    EXPECT_EQ(OpenAndWait(media, second), QString());
    EXPECT_EQ(told, QStringList{QStringLiteral("second:")});
}

TEST(MultimediaAudioMedia, FilesThatCannotPlayAreRefusedWithTheirName)
{
    QTemporaryDir dir;
    QByteArray wma(4096, '\0');
    // The ASF header object's GUID: a WMA file that no installed plug-in decodes.
    const unsigned char asf[] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    wma.replace(0, 16, QByteArray(reinterpret_cast<const char*>(asf), 16));
    const QByteArray wav = ToneWav(1000);
    struct Case
    {
        const char* Name;
        QByteArray Bytes;
    };
    const Case cases[] = {
        {"Genesis 1.wma", wma},
        {"empty.mp3", QByteArray()},
        {"noise.mp3", QByteArray(2048, '\x5a')},
        {"truncated.wav", wav.left(30)},
    };
    TMultimediaAudioMedia media(true);
    for (const Case& c : cases) {
        const QString file = WriteFile(dir, QString::fromUtf8(c.Name), c.Bytes);
        const QString error = OpenAndWait(media, file);
        EXPECT_TRUE(error.contains(file)) << c.Name << ": " << error.toStdString();
        if (QByteArray(c.Name).endsWith(".wma")) { // no installed plug-in decodes WMA
            EXPECT_EQ(error, QStringLiteral("Unsupported audio format: ") + file);
        }
        EXPECT_EQ(media.FileName(), QString());
        EXPECT_EQ(media.Mode(), TAudioMediaMode::mmNotReady);
    }
    const QString missing = dir.filePath(QStringLiteral("missing.mp3"));
    EXPECT_EQ(OpenAndWait(media, missing), QStringLiteral("The file cannot be read: ") + missing);
    EXPECT_THROW(media.MeasureLengthMs(missing), Exception);
    // Still usable afterwards.
    EXPECT_NEAR(double(media.MeasureLengthMs(WriteFile(dir, QStringLiteral("ok.wav"), wav))), 1000.0, 50.0);
    EXPECT_EQ(media.FileName(), QString()); // measuring leaves nothing loaded
}

} // namespace
