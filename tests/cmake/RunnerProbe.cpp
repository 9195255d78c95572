// Cases that end the way a test can end, one suite each, run by RunnerTest.cmake through the test
// runner (cmake/OrrindelTestSuites.cmake) and on their own. Never run as a test of the suite: most of
// them fail on purpose.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <unistd.h>

TEST(RunnerProbePasses, Case)
{
    EXPECT_EQ(1 + 1, 2);
}

TEST(RunnerProbeSkips, Case)
{
    GTEST_SKIP() << "skipped on purpose";
}

TEST(RunnerProbeFails, Case)
{
    ADD_FAILURE() << "failed on purpose";
}

TEST(RunnerProbeExitsWithZero, Case)
{
    std::exit(0);
}

TEST(RunnerProbeFailsThenExitsWithSkipCode, Case)
{
    ADD_FAILURE() << "failed on purpose";
    std::exit(77);
}

// The ends that skip the exit handlers.
TEST(RunnerProbeEndsAtOnceWithZero, Case)
{
    ::_exit(0);
}

TEST(RunnerProbeQuickExitsWithZero, Case)
{
    std::quick_exit(0);
}

TEST(RunnerProbeAborts, Case)
{
    std::abort();
}

// A death test's child ends as its statement makes it end, in either of the framework's ways of
// starting it (forked, or started afresh).
TEST(RunnerProbeDeathTests, ForkedChildExits)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "");
}

TEST(RunnerProbeDeathTests, ChildStartedAfreshExits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(3), ::testing::ExitedWithCode(3), "");
}

namespace {
/// Out of line, so that no copy of the pointer stays in the case's frame.
[[gnu::noinline]] void Leak()
{
    static_cast<volatile char*>(std::malloc(64))[0] = 1;
}
} // namespace

// A leak the sanitizer build finds after main returned fails the run.
TEST(RunnerProbeLeaks, Case)
{
    Leak();
}
