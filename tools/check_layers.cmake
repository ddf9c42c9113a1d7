# The include rule of the game's layers: a file may include its own layer and those below, never a
# higher one, so the layers have no include loop. Run by CTest:
#   cmake -DROOT=<source folder> -P tools/check_layers.cmake
# Layers from the bottom (the table in README.md): engine; core; anim; the play layer; the menus and
# screens; app, the composition root.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check_layers.cmake")
endif()

set(LAYER_engine 0)
set(LAYER_core 1)
set(LAYER_anim 2)
foreach(f stage chara mission enemies bosses hud)
  set(LAYER_${f} 3)
endforeach()
set(LAYER_menus 4)
set(LAYER_screens 4)
set(LAYER_app 5)
set(FOLDERS engine core anim stage chara mission enemies bosses hud menus screens app)

# Includes that break the rule for now, each as "folder>path" with the reason it is still there.
set(ALLOWED)

set(bad 0)
foreach(folder ${FOLDERS})
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" path "${line}")
      string(REGEX REPLACE "/.*" "" target "${path}")
      if(NOT DEFINED LAYER_${target})
        continue()
      endif()
      if(LAYER_${target} GREATER LAYER_${folder} AND NOT "${folder}>${path}" IN_LIST ALLOWED)
        file(RELATIVE_PATH rel ${ROOT} ${file})
        message("${rel}: includes ${path}, a higher layer than ${folder}/")
        math(EXPR bad "${bad} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(bad GREATER 0)
  message(FATAL_ERROR "${bad} include(s) of a higher layer")
endif()
message("layers: no file includes a higher layer")
