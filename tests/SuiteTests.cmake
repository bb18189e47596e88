# Run by ctest when it starts (the executables' TEST_INCLUDE_FILES): lists one
# GoogleTest executable's tests and declares them to ctest a few at a time.
#
# Starting an instrumented test executable (its relocations, the sanitizers'
# set-up and exit scan, the GL driver) costs more than most of its tests, so
# each ctest test runs up to `velorin_tests_per_process` tests of one suite in
# one process. A failure's output still names the GoogleTest test that failed.
#
# Set by the including file: velorin_test_program, velorin_test_layer,
# velorin_test_environment, velorin_tests_per_process.
set(velorin_not_listed "${velorin_test_layer}.NOT_LISTED")
if(NOT EXISTS "${velorin_test_program}")
  add_test("${velorin_not_listed}" "${velorin_test_program}")
  return()
endif()
foreach(assignment IN LISTS velorin_test_environment)
  string(REGEX MATCH "^([^=]+)=(.*)$" matched "${assignment}")
  set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
endforeach()
execute_process(COMMAND "${velorin_test_program}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 60)
if(NOT listed EQUAL 0)
  # Declared so that the run fails and says which executable would not list.
  add_test("${velorin_not_listed}" "${velorin_test_program}" --gtest_list_tests)
  return()
endif()

set(suite "")
set(batch "")
set(batch_size 0)
set(batch_number 0)
# Declares the tests gathered in `batch` as one ctest test.
macro(velorin_declare_batch)
  if(batch_size GREATER 0)
    math(EXPR batch_number "${batch_number} + 1")
    set(name "${velorin_test_layer}.${suite}.${batch_number}")
    add_test("${name}" "${velorin_test_program}" "--gtest_filter=${batch}")
    set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${velorin_test_environment}")
    set(batch "")
    set(batch_size 0)
  endif()
endmacro()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ][^ ]*)\\.( |$)")
    velorin_declare_batch()
    set(suite "${CMAKE_MATCH_1}")
    set(batch_number 0)
  elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
    if(batch_size EQUAL velorin_tests_per_process)
      velorin_declare_batch()
    endif()
    if(batch_size GREATER 0)
      string(APPEND batch ":")
    endif()
    string(APPEND batch "${suite}.${CMAKE_MATCH_1}")
    math(EXPR batch_size "${batch_size} + 1")
  endif()
endforeach()
velorin_declare_batch()
