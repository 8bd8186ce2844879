# Runs the built host on one script in a fresh data folder and checks how it ends.
#   -DZORVANE=<exe> -DSCRIPT=<file> -DWORK=<folder> -DEXPECT_CODE=<n>
#   [-DEXPECT_OUTPUT=<regex>] [-DEXTRA=<;-list of options>]
# The folder is made empty first and removed at the end, whatever happened.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(
  COMMAND ${ZORVANE} --headless --script ${SCRIPT} --data-dir ${WORK}/data --no-screenshot ${EXTRA}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${WORK})
if(NOT code STREQUAL EXPECT_CODE)
  message(FATAL_ERROR "exit ${code}, expected ${EXPECT_CODE}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT "${out}${err}" MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "the output does not match '${EXPECT_OUTPUT}'\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
