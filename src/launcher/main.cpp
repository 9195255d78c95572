// Orrindel5: the starter that keeps the earlier program name working. It starts Orrindel6 from its
// own folder and ends at once with exit code 0, printing nothing whatever happens. Nothing passes
// to the main program but the start itself: its own arguments are dropped, the started program
// gets the launcher's folder as working directory, the inherited environment, /dev/null for its
// standard streams (so its warnings never reach the terminal the launcher was started from) and a
// session of its own (closing that terminal does not end it). Plain POSIX: no Qt, so no Qt output.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <unistd.h>

extern char** environ;

namespace {

/// The launcher's own folder with a trailing "/", from the kernel's link to the running executable
/// (not argv[0], which the caller chooses, nor the working directory); empty when it cannot be read.
std::string OwnFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || std::size_t(length) >= sizeof path)
        return {};
    std::string exe(path, std::size_t(length));
    const std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return {};
    return exe.substr(0, slash + 1);
}

/// Starts `target` with no arguments in `folder`, without waiting for it. The result is not
/// examined: a missing or unstartable main program ends the launcher just as silently.
void StartDetached(const std::string& target, const std::string& folder)
{
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return;
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) == 0) {
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        std::string argv0 = target;
        char* argv[] = {argv0.data(), nullptr};
        pid_t pid = 0;
        // The child outlives the launcher and is adopted by init (or the session's subreaper),
        // which reaps it; the launcher keeps no handle to it.
        ::posix_spawn(&pid, target.c_str(), &actions, &attributes, argv, environ);
        ::posix_spawnattr_destroy(&attributes);
    }
    ::posix_spawn_file_actions_destroy(&actions);
}

} // namespace

int main()
{
    const std::string folder = OwnFolder();
    if (!folder.empty())
        StartDetached(folder + "Orrindel6", folder);
    return EXIT_SUCCESS;
}
