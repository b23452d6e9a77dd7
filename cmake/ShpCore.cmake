# The plain C++ core: one static library per folder, each with the libraries it may use declared.
# None of them links Qt, so a Qt include in a core folder fails the build. Included by the main
# build and by the fuzz build (which compiles the same lists with clang), with SHP_ROOT set to the
# project's root.
find_package(Threads REQUIRED)
find_package(PNG REQUIRED)

# shp_core_library(NAME FOLDER [DEPENDS libraries...]): every .cpp of FOLDER and of its
# subfolders, includes from the project's root (the one include root), linking the listed
# libraries.
function(shp_core_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${SHP_ROOT}/${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)  # headers only
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${SHP_ROOT})
  if(ARG_DEPENDS)
    target_link_libraries(${name} ${scope} ${ARG_DEPENDS})
  endif()
endfunction()

# base/: what every layer shares (palette indices, one rectangle type, quoting, files, numbers).
shp_core_library(shp_base base)
# shp/: the SHP (TS) layout, the reader, the writer and the safe replace.
shp_core_library(shp_format shp DEPENDS shp_base Threads::Threads)
# document/: the load/save path of a sprite, its editing rules, the edit history, and the tools
# (document/tools/) and Sprite-menu commands (document/commands/) that change it.
shp_core_library(sprite_document document DEPENDS shp_format)
# palette/: colour tables, bundles, the INI configuration, the palette grid.
shp_core_library(shp_palette palette DEPENDS shp_format)
# view/: rendering of frame cells.
shp_core_library(frame_view view DEPENDS shp_palette shp_format)
# recovery/: the recovery copies of unsaved work, kept and offered back after a crash.
shp_core_library(shp_recovery recovery DEPENDS shp_format Threads::Threads)

# png/: frames to and from PNG files, for the editor and shp-tool alike.
shp_core_library(png_frames png DEPENDS shp_format shp_palette PNG::PNG)

# The whole core, for programs that use all of it.
set(SHP_CORE_LIBRARIES shp_base shp_format sprite_document shp_palette frame_view png_frames
  shp_recovery)
add_library(shpcore INTERFACE)
target_link_libraries(shpcore INTERFACE ${SHP_CORE_LIBRARIES})
