# The road through the screens: runs the game's scripted runs one after another on one data folder
# (headless, seed 7, the system language pinned to US by the caller's environment) and after each
# run compares its screens' trace (--trace-screens) and the slot file Data1.dat with golden files.
# The whole road is played twice, each time in a fresh folder: the first time drawn (its screenshot
# lines write their pictures into WORK/1), the second without drawing, so the two also show that
# drawing leaves the game's state alone. A run marked "nosave" must write no save: its slot file is
# held to the golden of the run before it.
#   cmake -DGAME=<game> -DWORK=<dir> -DGOLDEN_DIR=<dir>
#         "-DRUNS=<name>:<script>:<frames>[:nosave];..." -P Road.cmake
# Run <name>'s goldens are GOLDEN_DIR/<name>.golden.txt and GOLDEN_DIR/<name>.Data1.dat. With
# -DREGENERATE=ON the first pass writes them instead (see tests/README.md).
foreach(var GAME WORK GOLDEN_DIR RUNS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "Road: ${var} is not set")
  endif()
endforeach()
foreach(pass 1 2)
  unset(last_golden_slot)
  set(dir ${WORK}/${pass})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  set(draw --headless)
  if(pass EQUAL 2)
    set(draw --no-draw)
  endif()
  foreach(run IN LISTS RUNS)
    string(REPLACE ":" ";" parts "${run}")
    list(GET parts 0 name)
    list(GET parts 1 script)
    list(GET parts 2 frames)
    list(LENGTH parts n)
    set(nosave OFF)
    if(n GREATER 3)
      list(GET parts 3 mark)
      if(mark STREQUAL "nosave")
        set(nosave ON)
      endif()
    endif()
    execute_process(
      COMMAND ${GAME} ${draw} --frames ${frames} --seed 7 --input-script ${script}
              --trace-screens ${dir}/${name}.trace.txt --data-dir ${dir}/data
      WORKING_DIRECTORY ${dir}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "Road: pass ${pass}, run ${name} failed (${rc}):\n${out}\n${err}")
    endif()
    file(READ ${dir}/${name}.trace.txt trace)
    set(slot ${dir}/data/userdata/Data1.dat)
    if(NOT EXISTS ${slot})
      message(FATAL_ERROR "Road: pass ${pass}, run ${name} left no Data1.dat\n${trace}")
    endif()
    if(nosave AND trace MATCHES "save slot")
      message(FATAL_ERROR "Road: pass ${pass}, run ${name} saved, and should not have\n${trace}")
    endif()
    set(golden_trace ${GOLDEN_DIR}/${name}.golden.txt)
    # A run that saves nothing must leave the slot as the run before it left it.
    if(nosave AND DEFINED last_golden_slot)
      set(golden_slot ${last_golden_slot})
    else()
      set(golden_slot ${GOLDEN_DIR}/${name}.Data1.dat)
    endif()
    set(last_golden_slot ${golden_slot})
    if(REGENERATE AND pass EQUAL 1)
      file(WRITE ${golden_trace} "${trace}")
      if(NOT EXISTS ${golden_slot} OR NOT nosave)
        file(COPY_FILE ${slot} ${golden_slot})
      endif()
      message(STATUS "Road: wrote ${golden_trace} and ${golden_slot}")
      continue()
    endif()
    file(READ ${golden_trace} golden)
    if(NOT trace STREQUAL golden)
      message(FATAL_ERROR "Road: pass ${pass} (${draw}), run ${name} left the golden road ${golden_trace}\n--- expected\n${golden}--- got\n${trace}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${slot} ${golden_slot} RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      message(FATAL_ERROR "Road: pass ${pass} (${draw}), run ${name}: Data1.dat differs from ${golden_slot}")
    endif()
  endforeach()
endforeach()
message(STATUS "Road: ${RUNS} kept to the golden road twice")
