// orrindel_make_library <folder>: writes the default module library into <folder> (the build runs
// it with the folder of the program's executable).
//
// The parts are written side by side, each in a process of its own: reading through the SWORD
// library costs most of the time and is not safe to share between threads (it keeps one process-wide
// pool of open files). This process writes the KJV; a part that reads the KJV module does its own
// reading first and then waits for a byte on a pipe, which this process sends once the KJV is
// written (the pipe closing without it means the KJV failed).

#include "DefaultLibrary.h"

#include "platform/Exception.h"

#include <QTextStream>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

/// Writes one part and reports any failure; the exit status of the part.
int RunPart(const QString& folder, TLibraryPart part, const std::function<void()>& awaitKJV)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        WriteLibraryPart(
            folder, part, [&](const QString& line) { out << line << Qt::endl; }, awaitKJV);
        return 0;
    } catch (const Exception& e) {
        err << "orrindel_make_library: " << e.Message() << Qt::endl;
    } catch (const std::exception& e) {
        err << "orrindel_make_library: " << e.what() << Qt::endl;
    }
    return 1;
}

[[noreturn]] void RaiseNoKJV()
{
    throw Exception(u"The KJV module was not written; the parts that read it cannot be written."_qs);
}

/// Waits for the byte that says the KJV module is written.
void AwaitSignal(int readEnd)
{
    char byte = 0;
    ssize_t got = 0;
    do
        got = read(readEnd, &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got != 1)
        RaiseNoKJV();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: orrindel_make_library <output folder>\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);

    int kjvWritten[2] = {-1, -1}; // read end, write end
    const bool canSignal = pipe(kjvWritten) == 0;

    // Every part but the KJV in a child process; a part whose process cannot be started runs here
    // after the KJV.
    std::vector<pid_t> children;
    std::vector<TLibraryPart> later;
    int waiting = 0; // children that wait for the KJV
    for (std::size_t i = 1; i < std::size(kLibraryParts); ++i) {
        const TLibraryPart part = kLibraryParts[i];
        const bool readsKJV = PartReadsKJV(part);
        if (readsKJV && !canSignal) {
            later.push_back(part);
            continue;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = fork();
        if (child == 0) {
            if (canSignal)
                close(kjvWritten[1]);
            _exit(RunPart(folder, part,
                          readsKJV ? std::function<void()>([&] { AwaitSignal(kjvWritten[0]); }) : nullptr));
        }
        if (child > 0) {
            children.push_back(child);
            waiting += readsKJV ? 1 : 0;
        } else {
            later.push_back(part);
        }
    }
    const int kjvStatus = RunPart(folder, kLibraryParts[0], nullptr);
    int status = kjvStatus;
    if (canSignal) {
        for (int i = 0; kjvStatus == 0 && i < waiting; ++i)
            if (write(kjvWritten[1], "K", 1) != 1)
                break;
        close(kjvWritten[1]);
        close(kjvWritten[0]);
    }
    for (TLibraryPart part : later)
        status |= RunPart(folder, part, [kjvStatus] {
            if (kjvStatus != 0)
                RaiseNoKJV();
        });
    for (pid_t child : children) {
        int childStatus = 0;
        if (waitpid(child, &childStatus, 0) != child || !WIFEXITED(childStatus) ||
            WEXITSTATUS(childStatus) != 0)
            status = 1;
    }
    return status;
}
