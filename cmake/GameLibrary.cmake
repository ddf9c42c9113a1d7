# The game's own code: one static library per folder over the engine, each linking only the layers
# below it (the layer table is in README.md; tools/check_layers.cmake holds the include rule to it).
# Sources are picked up by folder, so adding a file needs no edit here; a new include of another
# folder of the same layer needs that folder in DEPS.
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
# The play layer: its folders may use one another; each names those it uses.
# stage/: trails sample puppet nodes; the blur by distance reads the controlled character; the
# camera follows characters and asks the mission flow about events and locks.
game_library(stage DEPS game_core game_anim game_chara game_mission)
game_library(chara DEPS game_core game_anim game_stage game_mission game_hud)
# mission/: the pickups fly to characters, play sounds and effects and report to the HUD; the arena
# barriers hold the game camera inside the arena.
game_library(mission DEPS game_core game_anim game_stage game_chara game_hud)
game_library(enemies DEPS game_chara game_stage game_mission game_hud)
game_library(bosses DEPS game_chara)
game_library(hud DEPS game_core)
# The menus and screens.
game_library(menus DEPS game_mission game_hud game_stage)
game_library(screens DEPS game_mission game_hud game_stage)

# Everything the play layer and above holds, for the composition root.
set(GAME_LIBRARIES game_core game_anim game_stage game_chara game_mission game_enemies game_bosses game_hud
    game_menus game_screens)
