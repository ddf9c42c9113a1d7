# Runs mission row 0 headless until well past its time limit and checks, from the mission trace,
# that the countdown runs out when the objective panel's clock reaches 0 (its opening counts two
# ticks at once, the refresh and the first update that Open runs, then one a frame; plus PAUSED
# frames when the script pauses the game: the clock stands while the pause window is open), that
# the mission-failed status follows once the 120-tick fade to black has run (GAME ends 120 frames
# after the countdown), and that TermScene ends the mission in that status with no respawn sequence
# running. With RETRY=ON the script answers the mission-failed screen's retry dialog with Yes, and
# the first mission starts again.
#   cmake -DGAME=<game> -DWORK=<dir> -DSCRIPT=<input script> [-DPAUSED=<frames>] [-DRETRY=ON]
#         [-DFRAMES=<n>] -P MissionTimeLimit.cmake
foreach(var GAME WORK SCRIPT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MissionTimeLimit: ${var} is not set")
  endif()
endforeach()
if(NOT DEFINED PAUSED)
  set(PAUSED 0)
endif()
if(NOT DEFINED FRAMES)
  set(FRAMES 5800)
endif()
file(MAKE_DIRECTORY ${WORK})
file(REMOVE ${WORK}/trace.txt)
execute_process(
  COMMAND ${GAME} --no-draw --frames ${FRAMES} --seed 7 --mission 0 --trace-mission ${WORK}/trace.txt
          --data-dir ${WORK}/data --input-script ${SCRIPT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "MissionTimeLimit: the run failed (${rc}):\n${out}\n${err}")
endif()
file(READ ${WORK}/trace.txt trace)
function(frame_of pattern var)
  string(REGEX MATCH "frame ([0-9]+): ${pattern}" m "${trace}")
  if(NOT m)
    message(FATAL_ERROR "MissionTimeLimit: no \"${pattern}\" in the trace:\n${trace}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
frame_of("countdown 5400" opened)
frame_of("time limit" over)
frame_of("TermScene status 10 respawnstep -1" ended)
math(EXPR expect_over "${opened} + 5400 - 2 + ${PAUSED}")
# The request is made in the frame the fade ends; the status machine ends GAME 120 frames on.
math(EXPR expect_end "${expect_over} + 120")
if(NOT over EQUAL expect_over)
  message(FATAL_ERROR "MissionTimeLimit: the countdown opened at frame ${opened} ran out at ${over}, not ${expect_over}")
endif()
if(NOT ended EQUAL expect_end)
  message(FATAL_ERROR "MissionTimeLimit: the mission ended at frame ${ended}, not ${expect_end}\n${trace}")
endif()
if(RETRY)
  # the screen asks, and Yes starts the first mission again without its demo
  foreach(pattern "dialog: Retry / Retry the mission\\?" "status MISSIONFAILD -> GAME")
    if(NOT "${out}${err}" MATCHES "${pattern}")
      message(FATAL_ERROR "MissionTimeLimit: no \"${pattern}\" in the log:\n${err}")
    endif()
  endforeach()
  string(REGEX MATCHALL "countdown 5400" starts "${trace}")
  list(LENGTH starts n)
  if(NOT n EQUAL 2)
    message(FATAL_ERROR "MissionTimeLimit: the retried mission did not start its countdown\n${trace}")
  endif()
endif()
message(STATUS "MissionTimeLimit: opened ${opened}, ran out ${over}, failed ${ended}")
