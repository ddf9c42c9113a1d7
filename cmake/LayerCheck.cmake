# The folder order as a build step: every library waits for it, so an include of a higher folder
# (also one written with ../, and one in a folder's tests) fails the build, naming the file and the
# rule. The script is tools/check_layers.cmake; CTest runs it as well, with the cycle check of the
# folder graph.
set(_layer_sources "")
foreach(folder engine core anim stage hud mission chara enemies bosses menus screens app)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
       ${PROJECT_SOURCE_DIR}/tests/${folder}/*.h ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  list(APPEND _layer_sources ${found})
endforeach()
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/layers.stamp
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${PROJECT_BINARY_DIR}/layers.stamp
          -P ${PROJECT_SOURCE_DIR}/tools/check_layers.cmake
  DEPENDS ${_layer_sources} ${PROJECT_SOURCE_DIR}/tools/check_layers.cmake
  COMMENT "Checking the folder order of the includes"
  VERBATIM)
add_custom_target(layer_check DEPENDS ${PROJECT_BINARY_DIR}/layers.stamp)
