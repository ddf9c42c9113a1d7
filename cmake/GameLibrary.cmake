# The game's own code: one static library per folder over the engine, each linking only the layers
# below it (the layer table is in README.md; tools/check_layers.cmake holds the include rule to it).
# Sources are picked up by folder, so adding a file needs no edit here.
include(${PROJECT_SOURCE_DIR}/cmake/FolderLibrary.cmake)
function(game_library name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  folder_library(game_${name} FOLDERS ${PROJECT_SOURCE_DIR}/${name} DEPS ${L_DEPS})
  # Damage numbers are single-precision steps as written; a fused multiply-add would round them apart.
  target_compile_options(game_${name} PRIVATE -ffp-contract=off)
endfunction()

# The base library, the records and tables, saves and the game manager.
game_library(core DEPS engine nlohmann_json::nlohmann_json glm::glm)
target_compile_definitions(game_core PUBLIC GAME_CONTENT_DIR="${GAME_CONTENT_DIR}")
# The puppets and fonts.
game_library(anim DEPS game_core)
# The play layer, in a strict order from the bottom: each folder links the one below it and so may
# use everything under that (tools/check_layers.cmake refuses an include of a higher one). The ones
# below reach the characters through seams the characters' registration sets.
# stage/: camera, effects, fades, sound.
game_library(stage DEPS game_anim)
# hud/: the in-game indicators.
game_library(hud DEPS game_stage)
# mission/: missions, fields, pickups, the scene manager.
game_library(mission DEPS game_hud)
# chara/, chara/actions/, chara/field/: the characters, their actions, the field gimmicks acting on them.
game_library(chara DEPS game_mission)
game_library(enemies DEPS game_chara)
game_library(bosses DEPS game_enemies)
# The menus and screens: beside each other, over the play layer.
game_library(menus DEPS game_bosses)
game_library(screens DEPS game_bosses)

# Everything the play layer and above holds, for the composition root.
set(GAME_LIBRARIES game_core game_anim game_stage game_chara game_mission game_enemies game_bosses game_hud
    game_menus game_screens)
