// Entry point of every test executable: the application object exists for the whole run, as it
// does in the program. Core tests get a QCoreApplication; ui and browser tests a QApplication on
// the offscreen platform (also when the test runner lists the tests).
//
// A run counts only when its tests came back: a case that ends the process itself (exit(0) from a
// test, a failed case followed by exit with the skip code, _exit or quick_exit) would otherwise pass
// or skip on the exit code it chose. The test runner starts every suite with kSupervisedFlag: the
// process forks at once, the child runs the tests and marks in memory shared with the parent when
// they came back, and the parent, which only waits, ends the same way as the child when they did and
// fails the run whatever the child's code when they did not. Started without it (by hand, in a
// debugger), the process fails such a run from an exit handler instead, which sees every end but
// those that skip the exit handlers.
#include <gtest/gtest.h>

#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
/// The exit code of a run whose every case skipped and none failed; kept equal to the skip code of
/// cmake/OrrindelTestSuites.cmake. Not 0 (passed), 1 (a failure) nor LeakSanitizer's 23: a leak
/// found after main returned replaces it, so a leaking run still fails.
constexpr int kEveryCaseSkippedExitCode = 77;

/// The argument with which the test runner starts every suite (cmake/OrrindelTestSuites.cmake).
constexpr char kSupervisedFlag[] = "--orrindel_supervised";

/// The process that runs the tests, and where it marks that they came back: memory shared with the
/// supervising parent, or of its own when it runs alone. A process forked from it (a death test's
/// child, say) neither marks nor is held to it.
pid_t TestProcess = 0;
int CameBackAlone = 0;
volatile int* CameBack = &CameBackAlone;

void SayEndedEarly(const char* detail)
{
    std::fflush(stdout);
    std::fprintf(stderr, "orrindel-tests: the run ended before its tests came back%s\n", detail);
    std::fflush(stderr);
}

/// Takes `flag` out of the arguments, before the test framework and the application object read them
/// (and before a death test's child is started with them); true when it was there.
bool TakeFlag(int& argc, char** argv, const char* flag)
{
    if (argc < 1)
        return false;
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return found;
}

[[noreturn]] void EndAsChildDid(int signal)
{
    // The child has left its report (and maybe its core); the runner sees the same signal end.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    ::_exit(128 + signal);
}

/// Forks; returns in the child, which runs the tests. The parent waits for it and ends as described
/// at the top. It has done nothing but fork, so it ends without running exit handlers.
void RunSupervised()
{
    void* shared = ::mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::perror("orrindel-tests: cannot share memory with the tests");
        std::exit(1);
    }
    CameBack = static_cast<volatile int*>(shared);
    std::fflush(nullptr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("orrindel-tests: cannot start the tests");
        std::exit(1);
    }
    if (child == 0) {
        // Stopped with the parent (by the runner's time limit, say) rather than left running.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(1);
        return;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("orrindel-tests: cannot wait for the tests");
            ::_exit(1);
        }
    }
    if (WIFSIGNALED(status))
        EndAsChildDid(WTERMSIG(status));
    const int code = WEXITSTATUS(status);
    if (*CameBack)
        ::_exit(code);
    char detail[48];
    std::snprintf(detail, sizeof detail, " (it exited with code %d)", code);
    SayEndedEarly(detail);
    ::_exit(1);
}

/// The exit handler of a run without the parent.
void FailEarlyEnd()
{
    if (::getpid() != TestProcess || *CameBack)
        return;
    SayEndedEarly("");
    ::_exit(1);
}
} // namespace

#ifdef ORRINDEL_TEST_CORE
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#else
#include <QApplication>
using TTestApplication = QApplication;
#endif

int main(int argc, char** argv)
{
    const bool supervised = TakeFlag(argc, argv, kSupervisedFlag);
    if (supervised)
        RunSupervised();
    TestProcess = ::getpid();
    ::testing::InitGoogleTest(&argc, argv);
#ifndef ORRINDEL_TEST_CORE
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine's sandbox refuses to run as root (CI) and in many containers; tests show only
    // pages of our own.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    TTestApplication app(argc, argv);
    // A death test's child, started afresh, ends as its statement makes it end.
    if (!supervised && GTEST_FLAG_GET(internal_run_death_test).empty())
        std::atexit(FailEarlyEnd);
    const int result = RUN_ALL_TESTS();
    if (::getpid() == TestProcess)
        *CameBack = 1;
    if (result != 0 || GTEST_FLAG_GET(list_tests))
        return result;
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    // A run in which no case ran (a filter or a suite name that matches nothing, say) proves nothing:
    // it fails rather than passing unnoticed.
    if (run.test_to_run_count() == 0) {
        std::fprintf(stderr, "orrindel-tests: no test ran\n");
        return 1;
    }
    // The runner shows a suite whose every case skipped (no default library, say) as skipped, by its
    // exit code; a failure among the skipped cases has made the result non-zero above.
    if (run.successful_test_count() == 0 && run.skipped_test_count() > 0) {
        std::printf("orrindel-tests: every case skipped\n");
        std::fflush(stdout);
        return kEveryCaseSkippedExitCode;
    }
    return 0;
}
