// Stands in for Orrindel6 beside a copy of the launcher: records how it was started into the file
// named by ORRINDEL_LAUNCHER_PROBE, one fact a line: working directory, argument count, the arguments
// after the program name, where standard output and standard error lead, and whether it leads a
// session of its own. Written to a side file and renamed, so a reader never sees half of it.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string LinkTarget(const char* link)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, std::size_t(length)) : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    const char* probe = std::getenv("ORRINDEL_LAUNCHER_PROBE");
    if (probe == nullptr)
        return 1;
    const std::string partial = std::string(probe) + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "w");
    if (file == nullptr)
        return 1;
    std::fprintf(file, "%s\n%d\n", LinkTarget("/proc/self/cwd").c_str(), argc);
    for (int i = 1; i < argc; ++i)
        std::fprintf(file, "arg %s\n", argv[i]);
    std::fprintf(file, "%s\n%s\n", LinkTarget("/proc/self/fd/1").c_str(),
                 LinkTarget("/proc/self/fd/2").c_str());
    std::fprintf(file, "%s\n", ::getsid(0) == ::getpid() ? "own session" : "caller's session");
    std::fclose(file);
    // Speaks on both streams: none of it may reach whoever started the launcher.
    std::puts("fake main program output");
    std::fputs("fake main program warning\n", stderr);
    return std::rename(partial.c_str(), probe) == 0 ? 0 : 1;
}
