# Replays an input script in the character test field twice, headless with a fixed seed, and checks
# that both runs write the same trace (by default the player's places every 60 frames; with
# -DTRACE=--trace-enemies the life of the player and the enemies every 30) and, given GOLDEN, the
# trace written down in that file. Both runs step without drawing (--no-draw), as the picture is
# not what a trace tests; with -DDRAWN=ON the first run draws every frame, so the two runs also
# show that drawing leaves the game's state alone.
#   cmake -DGAME=<game> -DSCRIPT=<script> -DFRAMES=<n> -DWORK=<dir> [-DTRACE=<flag>] [-DGOLDEN=<file>]
#         [-DSCENE=<scene>, by default chara_field_000] [-DMISSION=<row>, a mission instead of a scene]
#         [-DSEED=<n>, by default 1] [-DFRAMING=<file>]
#         [-DDRAWN=ON] [-DEXTRA=<flags for both runs, ;-separated>] -P ReplayTrace.cmake
# With -DREGENERATE=ON the first run's trace replaces GOLDEN instead (see tests/README.md).
foreach(var GAME SCRIPT FRAMES WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ReplayTrace: ${var} is not set")
  endif()
endforeach()
if(NOT DEFINED TRACE)
  set(TRACE --trace-chara)
endif()
if(NOT DEFINED SCENE)
  set(SCENE chara_field_000)
endif()
if(NOT DEFINED SEED)
  set(SEED 1)
endif()
set(start --scene ${SCENE})
if(DEFINED MISSION)
  set(start --mission ${MISSION})
endif()
# With -DFRAMING=<file> the first run also writes its framing trace there (FramingTrace.cmake reads it).
set(extra_a "")
if(DEFINED FRAMING)
  set(extra_a --trace-framing ${FRAMING})
endif()
file(MAKE_DIRECTORY ${WORK})
set(draw_a --no-draw)
set(draw_b --no-draw)
if(DRAWN)
  set(draw_a --headless)
endif()
foreach(run a b)
  file(REMOVE ${WORK}/trace_${run}.txt)
  execute_process(
    COMMAND ${GAME} ${draw_${run}} --frames ${FRAMES} --seed ${SEED} ${start} --input-script ${SCRIPT}
            ${TRACE} ${WORK}/trace_${run}.txt --data-dir ${WORK}/data_${run} ${extra_${run}} ${EXTRA}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ReplayTrace: run ${run} failed (${rc}):\n${out}\n${err}")
  endif()
  file(READ ${WORK}/trace_${run}.txt trace_${run})
endforeach()
if(trace_a STREQUAL "")
  message(FATAL_ERROR "ReplayTrace: the run traced nothing")
endif()
if(NOT trace_a STREQUAL trace_b)
  message(FATAL_ERROR "ReplayTrace: two runs of one script differ (${draw_a} and ${draw_b})\n--- first\n${trace_a}--- second\n${trace_b}")
endif()
if(DEFINED GOLDEN)
  if(REGENERATE)
    file(WRITE ${GOLDEN} "${trace_a}")
    message(STATUS "ReplayTrace: wrote ${GOLDEN}")
    return()
  endif()
  file(READ ${GOLDEN} golden)
  if(NOT trace_a STREQUAL golden)
    message(FATAL_ERROR "ReplayTrace: the replay left the golden path ${GOLDEN}\n--- expected\n${golden}--- got\n${trace_a}")
  endif()
endif()
message(STATUS "ReplayTrace: ${SCRIPT} replays the same trace")
