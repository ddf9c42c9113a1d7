# A recording made without --seed starts with the seed the run picked (and said); replayed, the
# recording's seed is taken, and an explicit --seed still wins over it.
#   cmake -DGAME=<game> -DWORK=<dir> -P RecordSeed.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var GAME WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RecordSeed: ${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(run ${GAME} --headless --no-draw --frames 5 --data-dir ${WORK}/data)
execute_process(COMMAND ${run} --record-input ${WORK}/rec.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" MATCHES "game: seed ([0-9]+) \\(picked; --seed ([0-9]+) repeats it\\)"
   OR NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "RecordSeed: the recording run (${rc}) did not say the seed it picked:\n${out}${err}")
endif()
set(seed ${CMAKE_MATCH_1})
file(STRINGS ${WORK}/rec.txt first LIMIT_COUNT 1)
if(NOT first STREQUAL "0 seed ${seed}")
  message(FATAL_ERROR "RecordSeed: the recording starts with '${first}', not '0 seed ${seed}'")
endif()
execute_process(COMMAND ${run} --input-script ${WORK}/rec.txt RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" MATCHES "game: seed ${seed} from the input script")
  message(FATAL_ERROR "RecordSeed: the replay (${rc}) did not take the recording's seed ${seed}:\n${out}${err}")
endif()
execute_process(COMMAND ${run} --seed 3 --input-script ${WORK}/rec.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "game: seed ")
  message(FATAL_ERROR "RecordSeed: with --seed 3 the replay (${rc}) took another seed:\n${out}${err}")
endif()
message(STATUS "RecordSeed: the recording carried seed ${seed}; --seed 3 won over it")
