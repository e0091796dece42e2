# The layer rule, enforced when compiling: code above src/platform/ reaches the backends only
# through it, and nothing below src/app/ includes an app header. For every header a layer must not
# include, a stand-in under the build tree stops the compile and says why; the stand-ins' folder is
# searched before any other, so each is found however the header is spelt.
set(IRON_LAYER_GUARDS ${CMAKE_BINARY_DIR}/layer_guards)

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
    foreach(name ${names})
      file(CONFIGURE OUTPUT ${IRON_LAYER_GUARDS}/${group}/${name} CONTENT "#error \"layer rule: ${reason}\"\n")
    endforeach()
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
iron_forbid_headers(backends ${CURL_INCLUDE_DIRS}/curl curl/ "${backend_reason}")
iron_forbid_headers(backends ${BULLET_INCLUDE_DIRS} bullet/ "${backend_reason}" BARE)
iron_forbid_headers(backends ${RECAST_INCLUDE_DIR} recastnavigation/ "${backend_reason}" BARE)

# The application: the game and the kits sit below it.
iron_forbid_headers(app ${PROJECT_SOURCE_DIR}/src/app app/ "app/ sits above the game; game and kit code may not include it")

# Applies guard groups (backends, app) to a target's own sources.
function(iron_layer_rules target)
  foreach(group ${ARGN})
    target_include_directories(${target} BEFORE PRIVATE ${IRON_LAYER_GUARDS}/${group})
  endforeach()
endfunction()

# The rule for the kits and the game: no backend header, no app header.
function(iron_game_layer_rules target)
  iron_layer_rules(${target} backends app)
endfunction()
