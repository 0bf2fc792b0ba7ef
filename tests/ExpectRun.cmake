# Checks how a program ends: its exit code, a pattern its output (stdout and
# stderr together) must match, and a path it must not make.
#
# Included, it gives tt_expect_run(NAME CODE MATCH [ABSENT path] [ENVIRONMENT
# vars] COMMAND prog args...), a test running the command. Run with -P, it is
# that test: -DCMD=prog|arg|... -DCODE=N [-DMATCH=regex] [-DABSENT=/full/path]
# (arguments separated by '|' so that they pass through add_test whole).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(_tt_expect_run_script "${CMAKE_CURRENT_LIST_FILE}")
  function(tt_expect_run name code match)
    cmake_parse_arguments(PARSE_ARGV 3 _e "" "ABSENT" "ENVIRONMENT;COMMAND")
    list(JOIN _e_COMMAND "|" _cmd)
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} "-DCMD=${_cmd}" -DCODE=${code} "-DMATCH=${match}" "-DABSENT=${_e_ABSENT}"
                     -P ${_tt_expect_run_script}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
    if(_e_ENVIRONMENT)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_e_ENVIRONMENT}")
    endif()
  endfunction()
  return()
endif()

string(REPLACE "|" ";" _cmd "${CMD}")
if(ABSENT)
  file(REMOVE_RECURSE "${ABSENT}")
endif()
execute_process(COMMAND ${_cmd} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT "${rc}" STREQUAL "${CODE}")
  message(FATAL_ERROR "exit code ${rc}, expected ${CODE}; output:\n${all}")
endif()
if(MATCH AND NOT all MATCHES "${MATCH}")
  message(FATAL_ERROR "output does not match '${MATCH}':\n${all}")
endif()
if(ABSENT AND EXISTS "${ABSENT}")
  file(REMOVE_RECURSE "${ABSENT}")
  message(FATAL_ERROR "${ABSENT} was made")
endif()
