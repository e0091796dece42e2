# Installing the game and packaging it as a .deb. The binary finds its assets from its own place
# (share/games/ironpolis beside games/ once installed, an `assets` link beside it in the build
# tree), so an installed, unpacked or copied game runs from any folder.
#
# The game installs as Debian lays out games: the binary in games/ and its data in
# share/games/ironpolis. Installed into ~/.local, that keeps the shipped data apart from the
# player's own files in ~/.local/share/ironpolis. Debian's PATH has /usr/games and /usr/local/games
# but no other prefix's games/, so an install also links bin/ironpolis to the binary; the package
# leaves that link out (a games package has nothing in /usr/bin).
include(GNUInstallDirs)

set(IRONPOLIS_APP_ID io.ironpolis.Ironpolis)
# The game's web page, named by the package and the metainfo; a reserved example domain, like the
# shipped hosts, until the game has one.
set(IRONPOLIS_HOMEPAGE "https://ironpolis.example/" CACHE STRING "The game's home page")
set(IRONPOLIS_INSTALL_GAMES_DIR games)
set(IRONPOLIS_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/ironpolis)

file(RELATIVE_PATH IRONPOLIS_DATA_FROM_BINARY ${CMAKE_INSTALL_PREFIX}/${IRONPOLIS_INSTALL_GAMES_DIR}
     ${CMAKE_INSTALL_PREFIX}/${IRONPOLIS_INSTALL_DATA_DIR})
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/asset_folder.cpp TARGET_DIRECTORY iron_platform
                            PROPERTIES COMPILE_DEFINITIONS IRONPOLIS_DATA_FROM_BINARY="${IRONPOLIS_DATA_FROM_BINARY}")

# The build tree's binaries (the game, the tests, the benchmarks) read the source tree's assets.
foreach(folder ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/tests ${CMAKE_BINARY_DIR}/bench)
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${folder}/assets SYMBOLIC)
endforeach()

# The icons are drawn by our own tool: a scalable one and the 256-pixel one.
set(IRONPOLIS_ICON_PNG ${CMAKE_BINARY_DIR}/packaging/${IRONPOLIS_APP_ID}.png)
set(IRONPOLIS_ICON_SVG ${CMAKE_BINARY_DIR}/packaging/${IRONPOLIS_APP_ID}.svg)
add_custom_command(OUTPUT ${IRONPOLIS_ICON_PNG} ${IRONPOLIS_ICON_SVG}
                   COMMAND ironpolis_make_icon --size 256 --png ${IRONPOLIS_ICON_PNG} --svg ${IRONPOLIS_ICON_SVG}
                   DEPENDS ironpolis_make_icon
                   COMMENT "Drawing the icons")
add_custom_target(ironpolis_icons ALL DEPENDS ${IRONPOLIS_ICON_PNG} ${IRONPOLIS_ICON_SVG})

configure_file(packaging/${IRONPOLIS_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${IRONPOLIS_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/ironpolis.6.in ${CMAKE_BINARY_DIR}/packaging/ironpolis.6 @ONLY)

# The manual and the changelog are installed compressed, as Debian has them; -n keeps the build
# reproducible (no name or time in the header).
set(IRONPOLIS_DOC_DIR ${CMAKE_BINARY_DIR}/packaging/doc)
set(IRONPOLIS_MAN_GZ ${CMAKE_BINARY_DIR}/packaging/ironpolis.6.gz)
add_custom_command(OUTPUT ${IRONPOLIS_MAN_GZ} ${IRONPOLIS_DOC_DIR}/changelog.gz
                   COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/packaging/ironpolis.6 > ${IRONPOLIS_MAN_GZ}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${IRONPOLIS_DOC_DIR}
                   COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${IRONPOLIS_DOC_DIR}/changelog.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/ironpolis.6 packaging/changelog
                   COMMENT "Compressing the manual and the changelog")
add_custom_target(ironpolis_docs ALL DEPENDS ${IRONPOLIS_MAN_GZ} ${IRONPOLIS_DOC_DIR}/changelog.gz)

# The changelog's newest entry is this version.
file(STRINGS packaging/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^ironpolis \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_top}', not version ${PROJECT_VERSION}")
endif()

install(TARGETS ironpolis RUNTIME DESTINATION ${IRONPOLIS_INSTALL_GAMES_DIR})
file(RELATIVE_PATH IRONPOLIS_BINARY_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${IRONPOLIS_INSTALL_GAMES_DIR}/ironpolis)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/bin)
file(CREATE_LINK ${IRONPOLIS_BINARY_FROM_BIN} ${CMAKE_BINARY_DIR}/packaging/bin/ironpolis SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/bin/ironpolis DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT path_link)
install(DIRECTORY assets/ DESTINATION ${IRONPOLIS_INSTALL_DATA_DIR})
install(FILES packaging/${IRONPOLIS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${IRONPOLIS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${IRONPOLIS_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${IRONPOLIS_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${IRONPOLIS_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${IRONPOLIS_DOC_DIR}/changelog.gz packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cpack` in a Release build folder writes ironpolis_<version>_<arch>.deb. The libraries the binary
# links are found by dpkg-shlibdeps; what it opens at run time is named here.
set(CPACK_GENERATOR DEB)
# One package of everything but the bin/ link.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_PACKAGE_NAME ironpolis)
set(CPACK_PACKAGE_VENDOR "The Ironpolis developers")
set(CPACK_PACKAGE_CONTACT "The Ironpolis developers <ironpolis@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "giant robot action game: twenty timed missions in a city")
# Debian wants the long description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Pick a giant robot hero with a car or tank form and play twenty timed
missions in a city: walk, fly, fight, transform, hurl cars and fire special
powers. Missions earn coins that buy heroes and unlock the next missions.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${IRONPOLIS_HOMEPAGE})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font the interface is drawn with, and the OpenGL loaders the window library opens at run time
# with the software renderer for machines without a GPU driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1, libgl1-mesa-dri")
# Store pages open in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
