# The Debian package: `make dist` configures a build with CATTERY_PACKAGE=ON and runs CPack.
# Installed layout (prefix /usr): the executables in games/, their SVG module (cattery-svg.so)
# in lib/games/cattery, the assets in share/games/cattery
# (found from the executable, see FindAssetsDir), the desktop entry, icons, AppStream
# metainfo, manual pages, copyright and changelog. Needs rsvg-convert and gzip.

set(CATTERY_APP_ID "org.cattery.Cattery" CACHE STRING "AppStream and desktop entry id")
set(CATTERY_HOMEPAGE "https://cattery.example.org/" CACHE STRING "The game's site (with a final /); the metainfo's screenshot lies under it")
set(CATTERY_MAINTAINER "The Cattery developers <cattery@example.org>" CACHE STRING "The package's maintainer")

# Dates from the last commit, so that a build of the same tree makes the same files.
execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(commit_time AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
endif()
string(TIMESTAMP CATTERY_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP CATTERY_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(pkg ${CMAKE_BINARY_DIR}/package)
set(src ${CMAKE_SOURCE_DIR}/packaging)
configure_file(${src}/metainfo.xml.in ${pkg}/${CATTERY_APP_ID}.metainfo.xml @ONLY)
configure_file(${src}/cattery.desktop ${pkg}/${CATTERY_APP_ID}.desktop COPYONLY)
configure_file(${src}/changelog.in ${pkg}/changelog @ONLY)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)
set(made)
foreach(page cattery cattery-levels)
  configure_file(${src}/${page}.6.in ${pkg}/${page}.6 @ONLY)
  add_custom_command(OUTPUT ${pkg}/${page}.6.gz COMMAND ${GZIP} -9nf -k ${pkg}/${page}.6
                     DEPENDS ${pkg}/${page}.6 VERBATIM)
  list(APPEND made ${pkg}/${page}.6.gz)
  install(FILES ${pkg}/${page}.6.gz DESTINATION share/man/man6)
endforeach()
add_custom_command(OUTPUT ${pkg}/changelog.gz COMMAND ${GZIP} -9nf -k ${pkg}/changelog DEPENDS ${pkg}/changelog VERBATIM)
list(APPEND made ${pkg}/changelog.gz)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${pkg}/icons/${size}x${size}/cattery.png)
  add_custom_command(OUTPUT ${png} COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg}/icons/${size}x${size}
                     COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${src}/cattery.svg
                     DEPENDS ${src}/cattery.svg VERBATIM)
  list(APPEND made ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(cattery_package_files ALL DEPENDS ${made})

install(TARGETS cattery cattery-levels RUNTIME DESTINATION games)
# The SVG module, a private library: found from the executables as ../lib/games/cattery.
install(TARGETS cattery-svg LIBRARY DESTINATION ${CATTERY_MODULE_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/games/cattery PATTERN "*.md" EXCLUDE)
install(FILES ${pkg}/${CATTERY_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${pkg}/${CATTERY_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${src}/cattery.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${src}/copyright ${pkg}/changelog.gz DESTINATION share/doc/cattery)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cattery)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/cpack)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game of sorting cats into cages")
set(CPACK_PACKAGE_DESCRIPTION "Cages stand in two columns, four seats each. Pick up the run of same-kind
cats at a cage's open end and drop it on another cage; four cats of one kind
leave the board, and an empty board wins the level. Hundreds of levels, each
proven winnable, skins to unlock, undo and an extra cage when stuck.
.
Also contains cattery-levels, the tools that build, check and solve levels.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CATTERY_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CATTERY_HOMEPAGE})
# The libraries' packages come from dpkg-shlibdeps; the fonts are data, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand, fonts-dejavu-core")
include(CPack)
