# Install rules and the Debian package (CPack). A plain `cmake --install` lays out what the
# package holds (prefix /usr): the executables in games/, their SVG module (cattery-svg.so) in
# lib/games/cattery, the assets and the level schedule in share/games/cattery (found from the
# executable, see FindAssetsDir), the desktop entry, icons, AppStream metainfo, manual pages,
# and in share/doc/cattery the copyright, the licences, the notices and the changelog.
# Needs rsvg-convert and gzip. `make dist` runs CPack in a build configured with
# CATTERY_PACKAGE=ON, once on Debian 12 and once in a Debian 13 root.

include(${CMAKE_CURRENT_LIST_DIR}/publisher.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)

# The release this build is for, from the build system's os-release: the package's version
# carries it ("1.1.0+deb12"), so each release's package installs over the other's.
set(CATTERY_DEBIAN_RELEASE "" CACHE STRING "Debian release number of the package (empty: this system's)")
set(CATTERY_DEBIAN_CODENAME "" CACHE STRING "Debian codename of the package (empty: this system's)")
if(NOT CATTERY_DEBIAN_RELEASE AND EXISTS /etc/os-release)
  file(STRINGS /etc/os-release os_id REGEX "^VERSION_ID=")
  file(STRINGS /etc/os-release os_codename REGEX "^VERSION_CODENAME=")
  string(REGEX REPLACE "^VERSION_ID=\"?([0-9]+).*" "\\1" CATTERY_DEBIAN_RELEASE "${os_id}")
  string(REGEX REPLACE "^VERSION_CODENAME=\"?([a-z]+).*" "\\1" CATTERY_DEBIAN_CODENAME "${os_codename}")
endif()
set(CATTERY_DEB_SUFFIX)
if(CATTERY_DEBIAN_RELEASE)
  set(CATTERY_DEB_SUFFIX +deb${CATTERY_DEBIAN_RELEASE})
endif()
set(CATTERY_DEB_VERSION ${PROJECT_VERSION}${CATTERY_DEB_SUFFIX})
if(NOT CATTERY_DEBIAN_CODENAME)
  set(CATTERY_DEBIAN_CODENAME unstable)
endif()

# The release notes: CHANGELOG.md, whose newest release must be the project's version.
set(changelog_md ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog_md})
cattery_read_changelog(${changelog_md})
list(GET CATTERY_RELEASES 0 newest)
if(NOT newest STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest release is ${newest}, the project's version ${PROJECT_VERSION}: "
                      "write the release's notes there")
endif()
set(CATTERY_RELEASE_DATE ${CATTERY_RELEASE_DATE_${PROJECT_VERSION}})

set(pkg ${CMAKE_BINARY_DIR}/package)
set(src ${CMAKE_SOURCE_DIR}/packaging)
cattery_metainfo_releases(CATTERY_METAINFO_RELEASES)
if(CATTERY_HOMEPAGE)
  set(CATTERY_METAINFO_URL "\n  <url type=\"homepage\">${CATTERY_HOMEPAGE}</url>")
  set(CATTERY_METAINFO_SCREENSHOTS "
  <screenshots>
    <screenshot type=\"default\">
      <caption>The board of level 100</caption>
      <image type=\"source\" width=\"540\" height=\"960\">${CATTERY_HOMEPAGE}screenshots/level100.png</image>
    </screenshot>
  </screenshots>")
endif()
# AppStream 1.0 (Debian 13) names the developer with an id; 0.16 (Debian 12) knows only the name.
if(CATTERY_DEBIAN_RELEASE AND CATTERY_DEBIAN_RELEASE LESS 13)
  set(CATTERY_METAINFO_DEVELOPER "<developer_name>The Cattery developers</developer_name>")
else()
  set(CATTERY_METAINFO_DEVELOPER "<developer id=\"org.cattery\">\n    <name>The Cattery developers</name>\n  </developer>")
endif()
configure_file(${src}/metainfo.xml.in ${pkg}/${CATTERY_APP_ID}.metainfo.xml @ONLY)
configure_file(${src}/cattery.desktop.in ${pkg}/${CATTERY_APP_ID}.desktop @ONLY)
cattery_debian_changelog(${pkg}/changelog "${CATTERY_DEB_SUFFIX}" ${CATTERY_DEBIAN_CODENAME} "${CATTERY_MAINTAINER}")

# AppStream 1.0 warns of a missing homepage; there is none until a publisher sets one.
set(CATTERY_LINTIAN_APPSTREAM)
if(NOT CATTERY_HOMEPAGE AND NOT (CATTERY_DEBIAN_RELEASE AND CATTERY_DEBIAN_RELEASE LESS 13))
  set(CATTERY_LINTIAN_APPSTREAM "# No homepage exists until a publisher sets one (packaging/publisher.cmake), so AppStream 1.0
# says url-homepage-missing; make dist runs appstreamcli itself and allows only that remark.
cattery: appstream-metadata-validation-failed *")
endif()
configure_file(${src}/lintian-overrides.in ${pkg}/lintian-overrides @ONLY)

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
# The level tools' default schedule, found from cattery-levels as ../share/games/cattery.
install(FILES ${CMAKE_SOURCE_DIR}/levels/schedule.json DESTINATION share/games/cattery)
install(FILES ${pkg}/${CATTERY_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${pkg}/${CATTERY_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${src}/cattery.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${pkg}/lintian-overrides DESTINATION share/lintian/overrides RENAME cattery)
install(FILES ${src}/copyright ${pkg}/changelog.gz ${CMAKE_SOURCE_DIR}/LICENSE ${CATTERY_LICENCE_FILES}
        DESTINATION share/doc/cattery)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cattery)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_VERSION ${CATTERY_DEB_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CMAKE_STRIP ${src}/strip-binary)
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
if(CATTERY_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CATTERY_HOMEPAGE})
endif()
# The libraries' packages come from dpkg-shlibdeps; the fonts are data, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand, fonts-dejavu-core")
include(CPack)
