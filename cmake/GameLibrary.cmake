# The game's own code: one static library per folder over the engine, each linking only the layers
# below it (the layer table is in README.md; tools/check_layers.py holds the include rule to it).
# Sources are picked up by folder, so adding a file needs no edit here; a new include of another
# folder of the same layer needs that folder in DEPS.
function(game_library name)
  cmake_parse_arguments(L "" "" "FOLDERS;DEPS" ${ARGN})
  if(NOT L_FOLDERS)
    set(L_FOLDERS ${name})
  endif()
  set(srcs "")
  foreach(folder ${L_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(game_${name} STATIC ${srcs})
  target_include_directories(game_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(game_${name} PUBLIC ${L_DEPS})
  set_target_properties(game_${name} PROPERTIES LINKER_LANGUAGE CXX)
endfunction()

# The base library, the records and tables, saves and the game manager.
game_library(core DEPS engine nlohmann_json::nlohmann_json glm::glm)
target_compile_definitions(game_core PUBLIC GAME_CONTENT_DIR="${GAME_CONTENT_DIR}")
# The puppets and fonts. Until the puppet drawing step moves to stage/, anim/ still draws through
# stage/'s shaders and reads its camera.
game_library(anim DEPS game_core game_stage)
# The play layer: its folders may use one another; each names those it uses.
game_library(stage DEPS game_core)
game_library(chara DEPS game_core)
game_library(mission DEPS game_core)
game_library(enemies DEPS game_chara)
game_library(bosses DEPS game_chara)
game_library(hud DEPS game_core)
# The menus and screens.
game_library(menus DEPS game_mission game_hud game_stage)
game_library(screens DEPS game_mission game_hud game_stage)

# Everything the play layer and above holds, for the composition root.
set(GAME_LIBRARIES game_core game_anim game_stage game_chara game_mission game_enemies game_bosses game_hud
    game_menus game_screens)
