# The browser build: the same game compiled to WebAssembly by emscripten (configured through
# emcmake), linked against the static libraries scripts/web-deps builds from Debian's sources.
# It stands in for the native libraries' find_package calls with targets and variables of the
# same names, so the layers' CMake is shared.
set(IRONPOLIS_WEB_DEPS "" CACHE PATH "The folder scripts/web-deps prints (its include/ and lib/)")
if(NOT EXISTS "${IRONPOLIS_WEB_DEPS}/.complete")
  message(FATAL_ERROR "IRONPOLIS_WEB_DEPS must name a finished scripts/web-deps folder (got '${IRONPOLIS_WEB_DEPS}')")
endif()
set(web_include ${IRONPOLIS_WEB_DEPS}/include)
set(web_lib ${IRONPOLIS_WEB_DEPS}/lib)

# Every object shares one memory with the worker threads (the picture decoder, the ad networks'
# callbacks, background navigation builds), and the game uses exceptions.
add_compile_options(-pthread -fexceptions -Wno-deprecated-experimental-coroutine
                    "SHELL:-include ${PROJECT_SOURCE_DIR}/src/platform/libcxx_compat.h")
add_link_options(-pthread -fexceptions)

# The layers are linked whole (their components register themselves); CMake knows how only for
# native linkers, and emscripten's takes the same flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The header-only libraries (JSON, CLI11, stb, glm) come from the Debian -dev packages; only their own folders are put on
# the include path, never /usr/include, whose C library headers are not the browser's.
set(web_host_headers ${CMAKE_BINARY_DIR}/host_headers)
foreach(folder nlohmann CLI stb glm)
  file(MAKE_DIRECTORY ${web_host_headers})
  file(CREATE_LINK /usr/include/${folder} ${web_host_headers}/${folder} SYMBOLIC)
endforeach()
foreach(target nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_host_headers})
endforeach()
add_library(Threads::Threads INTERFACE IMPORTED)

function(web_static_library target include_dir)
  add_library(${target} INTERFACE IMPORTED)
  set(files)
  foreach(name ${ARGN})
    list(APPEND files ${web_lib}/lib${name}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include_dir}"
                                             INTERFACE_LINK_LIBRARIES "${files}")
endfunction()
web_static_library(SDL2::SDL2 ${web_include}/SDL2 SDL2)
web_static_library(PNG::PNG ${web_include} png16 z)
web_static_library(JPEG::JPEG ${web_include} jpeg)
set(BULLET_INCLUDE_DIRS ${web_include}/bullet)
set(BULLET_LIBRARIES ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
set(RECAST_INCLUDE_DIR ${web_include}/recastnavigation)
set(RECAST_LIBRARY ${web_lib}/libRecast.a)
set(DETOUR_LIBRARY ${web_lib}/libDetour.a)
set(DETOUR_CROWD_LIBRARY ${web_lib}/libDetourCrowd.a)
# WebGL 2, Web Audio behind OpenAL, the browser's fetch, IndexedDB behind the file system.
set(IRON_BACKEND_LIBRARIES ${BULLET_LIBRARIES} SDL2::SDL2 ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY}
    ${RECAST_LIBRARY} PNG::PNG JPEG::JPEG -lGL -lopenal -lidbfs.js -sFETCH=1)

# The backends src/platform/web/ replaces: curl, fontconfig, readline, the native frame loop, the
# file system's folder sync and the software GL driver's thread pinning.
set(IRON_OTHER_BUILD_SOURCES "/platform/(net/curl_http_client|render/font_lookup|terminal/line_editor|\
window/frame_loop|durable_storage|window/raster_threads)\\.cpp$")

# The layer rule's stand-ins are made from the same headers the sources would reach.
set(IRON_SDL_HEADERS ${web_include}/SDL2)
set(web_sysroot_include ${EMSCRIPTEN_SYSROOT}/include)
set(OPENGL_INCLUDE_DIR ${web_sysroot_include})
set(OPENAL_INCLUDE_DIR ${web_sysroot_include}/AL)

# The page: the game's .js/.wasm (and the threads' worker), the assets with the interface font as
# one preloaded bundle, and the page's shell from web/ (index.html, manifest, service worker,
# icons), all in IRONPOLIS_WEB_OUT.
set(IRONPOLIS_WEB_OUT ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the page's files are put")
set(IRONPOLIS_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(web_font_in_bundle /fonts/DejaVuSans.ttf)

function(iron_web_page target)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/web/font_lookup.cpp TARGET_DIRECTORY iron_platform
                              PROPERTIES COMPILE_DEFINITIONS IRONPOLIS_WEB_FONT="${web_font_in_bundle}")
  set(web_js ${PROJECT_SOURCE_DIR}/src/platform/web/home_storage.js ${PROJECT_SOURCE_DIR}/src/platform/web/sound_unlock.js)
  set(options
      -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=256MB
      # Workers made ahead: a thread started later only runs once the frame returns to the browser.
      -sPTHREAD_POOL_SIZE=4 -sTOTAL_STACK=8MB -sEXIT_RUNTIME=0 -sENVIRONMENT=web,worker
      # Growable memory shared with threads costs JavaScript's heap views a check on each use; the
      # game's own code runs in WebAssembly, where it costs nothing, and a fixed heap large enough
      # for any mission would be too much to ask of a phone at start.
      -Wno-pthreads-mem-growth
      "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,cwrap]"
      "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
      "SHELL:--preload-file ${IRONPOLIS_WEB_FONT}@${web_font_in_bundle}")
  foreach(js ${web_js})
    list(APPEND options "SHELL:--pre-js ${js}")
  endforeach()
  target_link_options(${target} PRIVATE ${options})
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  set_target_properties(${target} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${IRONPOLIS_WEB_OUT}
                                             LINK_DEPENDS "${assets};${IRONPOLIS_WEB_FONT};${web_js}")

  set(shell_dir ${PROJECT_SOURCE_DIR}/web)
  file(GLOB_RECURSE shell RELATIVE ${shell_dir} CONFIGURE_DEPENDS ${shell_dir}/*)
  set(copies)
  foreach(file ${shell})
    add_custom_command(OUTPUT ${IRONPOLIS_WEB_OUT}/${file}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${shell_dir}/${file} ${IRONPOLIS_WEB_OUT}/${file}
                       DEPENDS ${shell_dir}/${file})
    list(APPEND copies ${IRONPOLIS_WEB_OUT}/${file})
  endforeach()
  add_custom_target(${target}_page ALL DEPENDS ${copies})
endfunction()

# The mission frame benchmark's page (bench/web/page_bench.py): the native benchmark's world played
# without a window, so the simulation is timed alone. Built only when asked for by name.
function(iron_web_mission_frame_page)
  set(target ironpolis_mission_frame_page)
  add_executable(${target} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/bench/web/mission_frame_page.cpp
                 ${PROJECT_SOURCE_DIR}/bench/mission_world.cpp)
  target_compile_options(${target} PRIVATE ${IRONPOLIS_WARNINGS})
  # The page has no crowd folders; only the shipped play scene is played.
  target_compile_definitions(${target} PRIVATE IRONPOLIS_ASSET_DIR="/assets" IRONPOLIS_BENCH_CROWD_DIR="/crowd")
  iron_link_layers(${target} PRIVATE ironpolis_game)
  target_link_options(${target} PRIVATE
      -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=256MB -sPTHREAD_POOL_SIZE=4 -sTOTAL_STACK=8MB
      -sENVIRONMENT=web,worker -Wno-pthreads-mem-growth
      # emscripten's own page as it writes it: minifying it would need a tool the project does not install.
      -sMINIFY_HTML=0
      "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
      "SHELL:--preload-file ${IRONPOLIS_WEB_FONT}@${web_font_in_bundle}")
  set_target_properties(${target} PROPERTIES SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/mission_frame_page)
endfunction()
