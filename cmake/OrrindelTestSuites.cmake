# Run by ctest before the tests (from a test program's include file, see orrindel_add_test): lists the
# test suites of one GoogleTest program and declares one CTest test per suite, named after it, that
# runs the suite's cases in one process. Started once per suite instead of once per case, a program
# that opens the browser engine and the main window pays for that start a few times instead of a few
# hundred; the cases of a suite share one fixture class and are written to follow each other.
#
# In: ORRINDEL_TEST_PROGRAM, ORRINDEL_TEST_SUITES_FILE (written here, then included by the caller),
# ORRINDEL_TEST_NAME (the program's target), ORRINDEL_TEST_LABEL, ORRINDEL_TEST_ENVIRONMENT,
# ORRINDEL_TEST_TIMEOUT (seconds a case may take), ORRINDEL_TEST_WORKING_DIRECTORY.

# A suite's time limit: its cases' limits together, but a suite that hangs is stopped after at most
# this many seconds (or one case's limit, if that is longer).
set(suite_timeout_cap 900)

execute_process(
  COMMAND "${ORRINDEL_TEST_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${ORRINDEL_TEST_WORKING_DIRECTORY}"
  TIMEOUT 120
  RESULT_VARIABLE listed
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors)

# Bracket arguments that no suite name or setting can close.
set(open "[==[")
set(close "]==]")

if(NOT listed EQUAL 0)
  # The failure shows as a failed test that runs the listing again and always fails (the regular
  # expression matches nothing), not as a ctest that cannot start.
  file(WRITE "${ORRINDEL_TEST_SUITES_FILE}"
    "add_test(${open}${ORRINDEL_TEST_NAME}.listing${close} ${open}${ORRINDEL_TEST_PROGRAM}${close} --gtest_list_tests)\n"
    "set_tests_properties(${open}${ORRINDEL_TEST_NAME}.listing${close} PROPERTIES "
    "LABELS ${ORRINDEL_TEST_LABEL} PASS_REGULAR_EXPRESSION ${open}a^${close})\n")
  return()
endif()

# The listing: a suite's line ("Suite." or "Prefix/Suite.", maybe followed by "  # TypeParam = ..."),
# then its cases, each indented by two spaces.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} 0)
  elseif(suite AND line MATCHES "^  [^ ]")
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()

set(content "")
foreach(suite IN LISTS suites)
  math(EXPR timeout "${ORRINDEL_TEST_TIMEOUT} * ${cases_${suite}}")
  set(cap ${suite_timeout_cap})
  if(ORRINDEL_TEST_TIMEOUT GREATER cap)
    set(cap ${ORRINDEL_TEST_TIMEOUT})
  endif()
  if(timeout GREATER cap)
    set(timeout ${cap})
  endif()
  # The ones that open windows take much longer a case: they start first, the core ones fill the gaps.
  if(ORRINDEL_TEST_LABEL STREQUAL "core")
    set(cost ${cases_${suite}})
  else()
    math(EXPR cost "${cases_${suite}} * 50")
  endif()
  # Supervised (tests/support/TestMain.cpp): a run whose tests did not come back, because a case ended
  # the process itself, fails whatever code it exited with, so that the exit code keeps its meaning.
  string(APPEND content
    "add_test(${open}${suite}${close} ${open}${ORRINDEL_TEST_PROGRAM}${close} --orrindel_supervised"
    " ${open}--gtest_filter=${suite}.*${close})\n"
    "set_tests_properties(${open}${suite}${close} PROPERTIES"
    " LABELS ${ORRINDEL_TEST_LABEL}"
    " ENVIRONMENT ${open}${ORRINDEL_TEST_ENVIRONMENT}${close}"
    " TIMEOUT ${timeout} COST ${cost}"
    # A suite whose every case skipped (no default library, say) shows as skipped, not as passed: the
    # test main (tests/support/TestMain.cpp) exits with this code only then, never when a case failed,
    # and a leak that the sanitizer build finds after main replaces it with the sanitizer's own code.
    # A code rather than a line of output: ctest takes a matching line for a skip whatever the exit
    # code says.
    " SKIP_RETURN_CODE 77"
    " WORKING_DIRECTORY ${open}${ORRINDEL_TEST_WORKING_DIRECTORY}${close})\n")
endforeach()
file(WRITE "${ORRINDEL_TEST_SUITES_FILE}" "${content}")
