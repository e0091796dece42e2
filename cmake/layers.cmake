# The layer rule, enforced when compiling: code above src/platform/ reaches the backends only
# through it, and no folder includes a header of a folder above it (the game's folders in their
# order, then src/app/). For every header a folder must not include, a stand-in under the build
# tree stops the compile and says why; the stand-ins' folder is searched before any other, so each
# is found however the header is spelt, but for a path relative to the including file
# ("../mission/x.h"), which the test layers.folders_include_only_those_below catches.
set(IRON_LAYER_GUARDS ${CMAKE_BINARY_DIR}/layer_guards)

# Writes a stand-in into guard group `group` for each header name (as a source spells it).
function(iron_forbid_names group reason)
  foreach(name ${ARGN})
    file(CONFIGURE OUTPUT ${IRON_LAYER_GUARDS}/${group}/${name} CONTENT "#error \"layer rule: ${reason}\"\n")
  endforeach()
endfunction()

# Writes a stand-in into guard group `group` for every header below `dir`, named `prefix` + its path
# below `dir`; with BARE also under the bare path, for folders that are themselves on include paths.
function(iron_forbid_headers group dir prefix reason)
  cmake_parse_arguments(PARSE_ARGV 4 arg "BARE" "" "")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*.h ${dir}/*.hpp)
  if(NOT headers)
    message(FATAL_ERROR "layer rule: no headers found in ${dir}")
  endif()
  foreach(header ${headers})
    set(names ${prefix}${header})
    if(arg_BARE)
      list(APPEND names ${header})
    endif()
    iron_forbid_names(${group} "${reason}" ${names})
  endforeach()
endfunction()

# The backends: only src/platform/ includes them.
set(backend_reason "only src/platform/ may include this backend header; use the platform wrapper")
find_path(IRON_SDL_HEADERS SDL.h PATH_SUFFIXES SDL2 REQUIRED)
iron_forbid_headers(backends ${IRON_SDL_HEADERS} SDL2/ "${backend_reason}" BARE)
foreach(gl_folder GL GLES2 GLES3 EGL)
  if(IS_DIRECTORY ${OPENGL_INCLUDE_DIR}/${gl_folder})
    iron_forbid_headers(backends ${OPENGL_INCLUDE_DIR}/${gl_folder} ${gl_folder}/ "${backend_reason}")
  endif()
endforeach()
iron_forbid_headers(backends ${OPENAL_INCLUDE_DIR} AL/ "${backend_reason}" BARE)
if(CURL_INCLUDE_DIRS)  # the browser build fetches without curl
  iron_forbid_headers(backends ${CURL_INCLUDE_DIRS}/curl curl/ "${backend_reason}")
endif()
iron_forbid_headers(backends ${BULLET_INCLUDE_DIRS} bullet/ "${backend_reason}" BARE)
iron_forbid_headers(backends ${RECAST_INCLUDE_DIR} recastnavigation/ "${backend_reason}" BARE)
# The picture decoders, the font lookup and the line editor; libpng and libjpeg keep their headers
# in the system folder itself, so those are named one by one.
iron_forbid_names(backends "${backend_reason}" png.h pngconf.h pnglibconf.h libpng16/png.h libpng16/pngconf.h
                  libpng16/pnglibconf.h jpeglib.h jerror.h jmorecfg.h jconfig.h)
foreach(folder fontconfig readline)
  find_path(IRON_${folder}_HEADERS ${folder}/${folder}.h)
  if(IRON_${folder}_HEADERS)
    iron_forbid_headers(backends ${IRON_${folder}_HEADERS}/${folder} ${folder}/ "${backend_reason}")
  endif()
endforeach()

# The folders, lowest first: each may include only those before it. For each folder, a group of
# stand-ins for the headers of every folder after it.
set(IRON_LAYER_FOLDERS platform kits ${IRONPOLIS_GAME_FOLDERS} app)
set(later_folders ${IRON_LAYER_FOLDERS})
foreach(folder ${IRON_LAYER_FOLDERS})
  list(REMOVE_AT later_folders 0)
  file(MAKE_DIRECTORY ${IRON_LAYER_GUARDS}/above_${folder})
  foreach(later ${later_folders})
    iron_forbid_headers(above_${folder} ${PROJECT_SOURCE_DIR}/src/${later} ${later}/
                        "src/${later}/ sits above src/${folder}/, which may not include it")
  endforeach()
endforeach()

# Applies guard groups (backends, above_<folder>) to a target's own sources.
function(iron_layer_rules target)
  foreach(group ${ARGN})
    target_include_directories(${target} BEFORE PRIVATE ${IRON_LAYER_GUARDS}/${group})
  endforeach()
endfunction()

# The rule for the code of src/`folder` (below src/app): no backend header unless it is the
# platform, no header of a folder above it.
function(iron_folder_rules target folder)
  if(folder STREQUAL "platform")
    iron_layer_rules(${target} above_platform)
  else()
    iron_layer_rules(${target} backends above_${folder})
  endif()
endfunction()
