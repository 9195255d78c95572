// orrindel_make_library <folder>: writes the default module library into <folder> (the build runs
// it with the folder of the program's executable).
//
// The parts are written side by side, each in a process of its own: reading through the SWORD
// library costs most of the time and is not safe to share between threads (it keeps one process-wide
// pool of open files).

#include "DefaultLibrary.h"

#include "platform/Exception.h"

#include <QTextStream>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

/// Writes one part and reports any failure; the exit status of the part.
int RunPart(const QString& folder, TLibraryPart part)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        WriteLibraryPart(folder, part, [&](const QString& line) { out << line << Qt::endl; });
        return 0;
    } catch (const Exception& e) {
        err << "orrindel_make_library: " << e.Message() << Qt::endl;
    } catch (const std::exception& e) {
        err << "orrindel_make_library: " << e.what() << Qt::endl;
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: orrindel_make_library <output folder>\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);

    // Every part but the first in a child process; a part whose process cannot be started runs here.
    std::vector<pid_t> children;
    int status = 0;
    for (std::size_t i = 1; i < std::size(kLibraryParts); ++i) {
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = fork();
        if (child == 0)
            _exit(RunPart(folder, kLibraryParts[i]));
        if (child > 0)
            children.push_back(child);
        else
            status |= RunPart(folder, kLibraryParts[i]);
    }
    status |= RunPart(folder, kLibraryParts[0]);
    for (pid_t child : children) {
        int childStatus = 0;
        if (waitpid(child, &childStatus, 0) != child || !WIFEXITED(childStatus) ||
            WEXITSTATUS(childStatus) != 0)
            status = 1;
    }
    return status;
}
