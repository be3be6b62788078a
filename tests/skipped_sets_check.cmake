# SPDX-License-Identifier: MIT
# Runs the per-set twin tests with AVX2 left out (VELVANE_TESTS_WITHOUT), as
# on a processor without it, and checks that every one of them is there, as
# an SSE2 one is, and reports itself skipped with the reason rather than
# passing or vanishing. -DBINARY=<velvane_tests>
execute_process(COMMAND ${BINARY} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "listing the tests failed: ${rc}")
endif()
string(REGEX MATCHALL "\n  [A-Za-z]+/SSE2" sse2 "${listing}")
string(REGEX MATCHALL "\n  [A-Za-z]+/AVX2" avx2 "${listing}")
list(LENGTH sse2 sse2_count)
list(LENGTH avx2 avx2_count)
if(avx2_count EQUAL 0 OR NOT avx2_count EQUAL sse2_count)
  message(FATAL_ERROR "${sse2_count} SSE2 and ${avx2_count} AVX2 twin tests: each should have both")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env VELVANE_TESTS_WITHOUT=AVX2
                        ${BINARY} --gtest_filter=*/AVX2
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the AVX2 tests failed with AVX2 left out (${rc}):\n${out}${err}")
endif()
string(REGEX MATCHALL "\\[ RUN      \\][^\n]*" runs "${out}")
string(REGEX MATCHALL "\\[  SKIPPED \\] [A-Za-z]+\\.[A-Za-z]+/AVX2 \\(" skips "${out}")
string(REGEX MATCHALL "the AVX2 twins do not run: AVX2 is left out by VELVANE_TESTS_WITHOUT"
       reasons "${out}")
list(LENGTH runs run_count)
list(LENGTH skips skip_count)
list(LENGTH reasons reason_count)
if(NOT run_count EQUAL avx2_count OR NOT skip_count EQUAL avx2_count
   OR NOT reason_count EQUAL avx2_count)
  message(FATAL_ERROR "${avx2_count} AVX2 tests, ${run_count} run, ${skip_count} skipped, "
                      "${reason_count} saying why:\n${out}")
endif()
message(STATUS "${avx2_count} AVX2 twin tests, each skipped with its reason")
