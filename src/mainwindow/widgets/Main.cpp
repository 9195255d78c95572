#include "mainwindow/widgets/Main.h"

TMain::TMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QString::fromLatin1(kMainWindowCaption));
    resize(1000, 700);
}
