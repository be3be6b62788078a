# SPDX-License-Identifier: MIT
# Runs the per-set twin tests with one set left out (VELVANE_TESTS_WITHOUT),
# as on a processor without it, and checks that every one of them is there,
# as an SSE2 one is, and reports itself skipped with the reason rather than
# passing or vanishing. -DBINARY=<velvane_tests> -DSET=<AVX2, AVX512, AVX512VBMI>
if(NOT SET)
  set(SET AVX2)
endif()
execute_process(COMMAND ${BINARY} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "listing the tests failed: ${rc}")
endif()
string(REGEX MATCHALL "\n  [A-Za-z]+/SSE2[ \n]" sse2 "${listing}")
string(REGEX MATCHALL "\n  [A-Za-z]+/${SET}[ \n]" set_tests "${listing}")
list(LENGTH sse2 sse2_count)
list(LENGTH set_tests set_count)
if(set_count EQUAL 0 OR NOT set_count EQUAL sse2_count)
  message(FATAL_ERROR "${sse2_count} SSE2 and ${set_count} ${SET} twin tests: each should have both")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env VELVANE_TESTS_WITHOUT=${SET}
                        ${BINARY} --gtest_filter=*/${SET}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the ${SET} tests failed with ${SET} left out (${rc}):\n${out}${err}")
endif()
string(REGEX MATCHALL "\\[ RUN      \\][^\n]*" runs "${out}")
string(REGEX MATCHALL "\\[  SKIPPED \\] [A-Za-z]+\\.[A-Za-z]+/${SET} \\(" skips "${out}")
# Left out here; or, where the build or the processor lacks the set, that.
string(REGEX MATCHALL
       "the ${SET} twins do not run: (${SET} is left out by VELVANE_TESTS_WITHOUT|this processor lacks ${SET} |this build has no ${SET} table)"
       reasons "${out}")
list(LENGTH runs run_count)
list(LENGTH skips skip_count)
list(LENGTH reasons reason_count)
if(NOT run_count EQUAL set_count OR NOT skip_count EQUAL set_count
   OR NOT reason_count EQUAL set_count)
  message(FATAL_ERROR "${set_count} ${SET} tests, ${run_count} run, ${skip_count} skipped, "
                      "${reason_count} saying why:\n${out}")
endif()
message(STATUS "${set_count} ${SET} twin tests, each skipped with its reason")
