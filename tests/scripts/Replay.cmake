# Records an autoplay run, replays the record in another data folder, and checks that the
# final state and the last frame's picture are the same.
#   -DZORVANE=<exe> -DWORK=<folder> -DFRAMES=<n> [-DEXTRA=<;-list of options>]
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/first ${WORK}/second)
execute_process(
  COMMAND ${ZORVANE} --headless --autoplay --frames ${FRAMES} --data-dir ${WORK}/first
          --record ${WORK}/run.txt --state ${WORK}/first.json --screenshot ${WORK}/first.png ${EXTRA}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  file(REMOVE_RECURSE ${WORK})
  message(FATAL_ERROR "the recorded run exited ${code}\n${out}\n${err}")
endif()
execute_process(
  COMMAND ${ZORVANE} --headless --replay ${WORK}/run.txt --data-dir ${WORK}/second
          --state ${WORK}/second.json --screenshot ${WORK}/second.png
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.json ${WORK}/second.json
                RESULT_VARIABLE state_differs)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.png ${WORK}/second.png
                RESULT_VARIABLE picture_differs)
file(STRINGS ${WORK}/run.txt inputs REGEX "^frame ")
list(LENGTH inputs input_count)
file(REMOVE_RECURSE ${WORK})
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the replay exited ${code}\n${out}\n${err}")
endif()
if(input_count LESS 100)
  message(FATAL_ERROR "the record holds only ${input_count} inputs")
endif()
if(state_differs)
  message(FATAL_ERROR "the replay's final state differs from the recorded run's")
endif()
if(picture_differs)
  message(FATAL_ERROR "the replay's last frame differs from the recorded run's")
endif()
