// A window of another program for the end-to-end tests: one text box whose text is written to the file
// named on the command line each time it changes, so that the driver reads what was typed or pasted.
// Usage: orrindel_e2e_textbox FILE [TITLE]

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A steady caret: the driver waits for two identical screenshots, which a blinking one in the
    // focused box denies whenever taking a screenshot is slow.
    QApplication::setCursorFlashTime(0);
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    QPlainTextEdit box;
    box.setWindowTitle(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Orrindel e2e text box"));
    box.resize(500, 200);
    QObject::connect(&box, &QPlainTextEdit::textChanged, [&box, &path] {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(box.toPlainText().toUtf8());
    });
    box.show();
    return app.exec();
}
