# The test runner over the probe program (RunnerProbe.cpp): its suites are declared by the runner's own
# script into a small test folder written here and run by ctest, which must show each as below; each
# suite is also run as ctest runs it, and on its own as a developer would, for its exit code and its
# report.
#   cmake -DPROBE=<probe program> -DSUITES_SCRIPT=<OrrindelTestSuites.cmake> -DCTEST=<ctest>
#         -DSANITIZED=ON|OFF -DWORK_DIR=<scratch folder> -P RunnerTest.cmake

cmake_minimum_required(VERSION 3.25)

set(dir "${WORK_DIR}/runner")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}")

set(early "orrindel-tests: the run ended before its tests came back")

# Suite | what ctest shows | how the supervised program ends | how the program ends on its own.
# "early": with the exit code 1 and the report that the tests did not come back; "-": not asserted (a
# run on its own cannot see an end that skips the exit handlers); otherwise the exit code or the end
# by a signal as execute_process reports it.
set(cases
  "RunnerProbePasses|Passed|0|0"
  "RunnerProbeSkips|Skipped|77|77"
  "RunnerProbeFails|Failed|1|1"
  "RunnerProbeExitsWithZero|Failed|early|early"
  "RunnerProbeFailsThenExitsWithSkipCode|Failed|early|early"
  "RunnerProbeEndsAtOnceWithZero|Failed|early|-"
  "RunnerProbeQuickExitsWithZero|Failed|early|-"
  "RunnerProbeAborts|Exception|Subprocess aborted|Subprocess aborted"
  "RunnerProbeDeathTests|Passed|0|0")
# A leak found after main returned: LeakSanitizer's exit code, or its abort where it is told to abort.
if(SANITIZED AND NOT "$ENV{ASAN_OPTIONS}" MATCHES "detect_leaks=(0|false)")
  list(APPEND cases "RunnerProbeLeaks|Failed or Exception|-|-")
else()
  list(APPEND cases "RunnerProbeLeaks|Passed|0|0")
endif()

# The runner's declaration of the probe's suites, as ctest reads it for a test program.
set(ORRINDEL_TEST_PROGRAM "${PROBE}")
set(ORRINDEL_TEST_SUITES_FILE "${dir}/suites.cmake")
set(ORRINDEL_TEST_NAME orrindel_runner_probe)
set(ORRINDEL_TEST_LABEL core)
set(ORRINDEL_TEST_ENVIRONMENT "ORRINDEL_RUNNER_PROBE=1")
set(ORRINDEL_TEST_TIMEOUT 60)
set(ORRINDEL_TEST_WORKING_DIRECTORY "${dir}")
include("${SUITES_SCRIPT}")
file(WRITE "${dir}/CTestTestfile.cmake" "include([==[${ORRINDEL_TEST_SUITES_FILE}]==])\n")
file(STRINGS "${ORRINDEL_TEST_SUITES_FILE}" declarations REGEX "^add_test\\(")
list(LENGTH declarations declared)
list(LENGTH cases expected)
if(NOT declared EQUAL expected)
  message(FATAL_ERROR "the runner declared ${declared} suites of the probe, not ${expected}")
endif()

execute_process(COMMAND "${CTEST}" -j4 WORKING_DIRECTORY "${dir}"
                OUTPUT_VARIABLE shown ERROR_VARIABLE shown_errors)

# Runs one suite of the probe, supervised as ctest runs it or on its own, and checks how it ended.
function(check_run suite how expected)
  if(expected STREQUAL "-")
    return()
  endif()
  set(arguments "--gtest_filter=${suite}.*")
  if(how STREQUAL "supervised")
    list(PREPEND arguments --orrindel_supervised)
  endif()
  execute_process(COMMAND "${PROBE}" ${arguments} WORKING_DIRECTORY "${dir}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}" "${early}" said)
  if(expected STREQUAL "early")
    if(NOT result STREQUAL "1" OR said EQUAL -1)
      message(SEND_ERROR "${suite}, run ${how}: ended with '${result}', not 1 with \"${early}\":\n${out}${err}")
    endif()
  elseif(NOT result STREQUAL expected OR NOT said EQUAL -1)
    message(SEND_ERROR "${suite}, run ${how}: ended with '${result}', not '${expected}':\n${out}${err}")
  endif()
endfunction()

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 suite)
  list(GET case 1 outcome)
  list(GET case 2 supervised)
  list(GET case 3 alone)
  if(NOT shown MATCHES "Test +#[0-9]+: ${suite} \\.+ *([^\n]*[^ \n]) +[0-9.]+ sec")
    message(SEND_ERROR "ctest did not show suite ${suite}:\n${shown}${shown_errors}")
    continue()
  endif()
  set(status "${CMAKE_MATCH_1}")
  # "Passed", "***Failed", "***Skipped", "<what>***Exception:".
  string(REGEX REPLACE "^(.*\\*\\*\\*)?([A-Za-z]+):?$" "\\2" status "${status}")
  string(REPLACE " or " ";" allowed "${outcome}")
  if(NOT status IN_LIST allowed)
    message(SEND_ERROR "ctest shows suite ${suite} as ${status}, not ${outcome}:\n${shown}")
  endif()
  check_run(${suite} supervised "${supervised}")
  check_run(${suite} alone "${alone}")
endforeach()
