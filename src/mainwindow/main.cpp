#include "mainwindow/MainForm.h"
#include "platform/Application.h"

int main(int argc, char** argv)
{
    TOrrindelApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Orrindel"));
    app.setApplicationDisplayName(QStringLiteral("Orrindel"));
    TMain main;
    main.show();
    return app.exec();
}
