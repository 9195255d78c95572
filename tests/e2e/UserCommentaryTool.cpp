// Writes the user commentary "My Notes" ("MyN") with our module writer into a folder, as a user's
// own commentary in the user-modules folder: one note on Gen 1:1, none on John 3:16.
//
// Usage: orrindel_e2e_user_commentary <library folder> <output folder>

#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/ResourceModuleWriter.h"
#include "platform/Exception.h"
#include "platform/StringList.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: orrindel_e2e_user_commentary <library folder> <output folder>\n");
        return 2;
    }
    try {
        const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
        QDir().mkpath(folder);
        TQVBibleModule kjv(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Modules/KJV.qv5bible"));
        InitReferenceParser(&kjv);
        TStringList notes;
        notes.AddObject(QStringLiteral("Gen 1:1"), QStringLiteral("<p>In the beginning, my note.</p>"));
        BuildResourceModule(true, notes, QStringLiteral("My Notes"), QStringLiteral("MyN"), QStringLiteral("MYNOTES"),
                            QString(), true, kHashSeedUserModule, folder, &kjv, nullptr, 5);
        InitReferenceParser(nullptr);
    } catch (const Exception& e) {
        std::fprintf(stderr, "orrindel_e2e_user_commentary: %s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
