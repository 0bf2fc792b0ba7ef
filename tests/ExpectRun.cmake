# Runs a program and checks how it ended: its exit code, a pattern its output
# (stdout and stderr together) must match, and a path it must not have made.
#   -DCMD=prog|arg|...  -DCODE=N  [-DMATCH=regex]  [-DABSENT=/full/path]  [-DWORKDIR=dir]
# Arguments are separated by '|' so that they pass through add_test whole.
string(REPLACE "|" ";" _cmd "${CMD}")
if(NOT WORKDIR)
  set(WORKDIR "${CMAKE_CURRENT_BINARY_DIR}")
endif()
if(ABSENT)
  file(REMOVE_RECURSE "${ABSENT}")
endif()
execute_process(COMMAND ${_cmd} WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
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
