#include "mainwindow/widgets/Main.h"
#include "platform/widgets/OrrindelApplication.h"

int main(int argc, char** argv)
{
    TOrrindelApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Orrindel"));
    app.setApplicationDisplayName(QStringLiteral("Orrindel"));
    TMain main;
    main.show();
    return app.exec();
}
