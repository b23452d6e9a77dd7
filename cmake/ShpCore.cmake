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
  # Noted for the include check: which folder the library is, and what it may use.
  set_property(GLOBAL PROPERTY SHP_FOLDER_OF_${name} ${folder})
  set_property(GLOBAL PROPERTY SHP_DEPENDS_OF_${name} ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY SHP_CORE_NAMES ${name})
endfunction()

# The folders a core library's files may include from: its own and those of every library it
# declares, directly or through another. Libraries of the system (threads, libpng) are no folders.
function(shp_allowed_folders name out)
  set(pending ${name})
  set(seen)
  set(folders)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_property(folder GLOBAL PROPERTY SHP_FOLDER_OF_${current})
    if(folder)
      list(APPEND folders ${folder})
      get_property(depends GLOBAL PROPERTY SHP_DEPENDS_OF_${current})
      list(APPEND pending ${depends})
    endif()
  endwhile()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# One rule per core library for scripts/check_includes.sh: FOLDER=ALLOWED,ALLOWED...
function(shp_core_include_rules out)
  get_property(names GLOBAL PROPERTY SHP_CORE_NAMES)
  set(rules)
  foreach(name IN LISTS names)
    get_property(folder GLOBAL PROPERTY SHP_FOLDER_OF_${name})
    shp_allowed_folders(${name} folders)
    list(JOIN folders "," allowed)
    list(APPEND rules "${folder}=${allowed}")
  endforeach()
  set(${out} ${rules} PARENT_SCOPE)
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
