// Prints the text of a PDF file written by the program (its runs of text separated by spaces), so the end-to-end
// harness can read what a printed page says.
//
// Usage: orrindel_e2e_pdftext <file.pdf>

#include "fixtures/PdfText.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: orrindel_e2e_pdftext <file.pdf>\n");
        return 2;
    }
    const QString text = PdfText(QString::fromLocal8Bit(argv[1]));
    std::fputs(text.toUtf8().constData(), stdout);
    return text.isEmpty() ? 1 : 0;
}
