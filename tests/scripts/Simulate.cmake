# Plays the same autoplay game drawn and simulated (nothing drawn) and checks that the final
# state and the bot's shots are the same.
#   -DZORVANE=<exe> -DWORK=<folder> -DFRAMES=<n> [-DEXTRA=<;-list of options>]
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/drawn ${WORK}/simulated)
foreach(mode drawn simulated)
  set(flags --headless --no-screenshot)
  if(mode STREQUAL "simulated")
    set(flags --simulate)
  endif()
  execute_process(
    COMMAND ${ZORVANE} ${flags} --autoplay --frames ${FRAMES} --data-dir ${WORK}/${mode}
            --state ${WORK}/${mode}.json ${EXTRA}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    file(REMOVE_RECURSE ${WORK})
    message(FATAL_ERROR "the ${mode} run exited ${code}\n${out}\n${err}")
  endif()
  string(REGEX MATCH "\"shots\":[0-9]+,\"merges\":[0-9]+" ${mode}_shots "${out}")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/drawn.json ${WORK}/simulated.json
                RESULT_VARIABLE state_differs)
file(REMOVE_RECURSE ${WORK})
if(state_differs)
  message(FATAL_ERROR "the simulated run's final state differs from the drawn run's")
endif()
if(NOT drawn_shots STREQUAL simulated_shots OR drawn_shots STREQUAL "")
  message(FATAL_ERROR "the runs differ: drawn ${drawn_shots}, simulated ${simulated_shots}")
endif()
# A game of some substance: enough shots and merges to have gone wrong.
string(REGEX MATCH "\"shots\":([0-9]+)" _ "${simulated_shots}")
if(CMAKE_MATCH_1 LESS 20)
  message(FATAL_ERROR "the game made only ${CMAKE_MATCH_1} shots: too short to compare")
endif()
