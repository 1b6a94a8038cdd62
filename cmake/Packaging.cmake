# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh drives it). Its
# dependencies come from the shared libraries the program links (dpkg-shlibdeps); it holds the
# program, its assets, the desktop entry, the icons, the manual page, the AppStream metainfo,
# the changelog and the copyright file.

# The changelog's newest entry names the version being packaged.
file(STRINGS ${PROJECT_SOURCE_DIR}/dist/debian/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^kestrune \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "dist/debian/changelog starts with '${changelog_top}', not version ${PROJECT_VERSION}")
endif()

set(package_files ${PROJECT_BINARY_DIR}/package-files)
configure_file(dist/kestrune.6.in ${package_files}/kestrune.6 @ONLY)
configure_file(dist/org.kestrune.kestrune.metainfo.xml.in ${package_files}/org.kestrune.kestrune.metainfo.xml @ONLY)
# Manual pages and changelogs are installed compressed, without a time stamp in the gzip header.
find_program(GZIP gzip REQUIRED)
foreach(pair "kestrune.6|${package_files}/kestrune.6" "changelog|${PROJECT_SOURCE_DIR}/dist/debian/changelog")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 input)
  add_custom_command(OUTPUT ${package_files}/${name}.gz
                     COMMAND ${GZIP} -9 -n -c ${input} > ${package_files}/${name}.gz
                     DEPENDS ${input} VERBATIM)
  list(APPEND compressed ${package_files}/${name}.gz)
endforeach()
add_custom_target(kestrune_package_files ALL DEPENDS ${compressed})

install(FILES ${package_files}/kestrune.6.gz DESTINATION share/man/man6)
install(FILES ${package_files}/org.kestrune.kestrune.metainfo.xml DESTINATION share/metainfo)
install(FILES ${package_files}/changelog.gz dist/debian/copyright DESTINATION share/doc/kestrune)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kestrune developers <dev@kestrune.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "music-driven endless runner inside a tube of cubes")
set(CPACK_PACKAGE_DESCRIPTION "Ride the inner wall of a tube made of rings of eight cubes, hop left or
right while a finger, the mouse button, an arrow key or a game pad holds
that side, collect points and try not to fall through the holes. Every run
plays a song picked from your own music folder, and the visuals pulse with
its beats; collected points fill a combo meter that slows time down.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The UI draws its texts with a system font that fontconfig finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-dejavu")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-droid-fallback, fonts-nanum, fonts-tlwg-loma-ttf")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross build names the target's architecture (dpkg would answer with the build machine's).
if(KESTRUNE_DEB_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KESTRUNE_DEB_ARCHITECTURE})
endif()
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
include(CPack)
