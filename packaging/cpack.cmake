# The Debian package: cpack -G DEB in the build folder (or ./setup.sh package).
set(CPACK_PACKAGE_NAME ${VPC_PACKAGE_NAME})
if(PROJECT_VERSION)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
else()
  set(CPACK_PACKAGE_VERSION 1.0.0)
endif()
set(CPACK_PACKAGE_VENDOR "Tandrell disk")
set(CPACK_PACKAGE_CONTACT "Tandrell disk maintainers <tandrell-disk@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four programs of an old DOS disk: a shooter, a trivia game and two utilities")
set(CPACK_PACKAGE_DESCRIPTION "The Tandrell disk rebuilt for Linux: Kelvo, a vertically scrolling
shoot-'em-up with keyboard or game controller; All About Azmel, a
mouse-driven trivia board game about the film academy awards with FM
music; picshow, which shows one PCX picture; murvan, a screen utility for
shell scripts (boxes, frames, menus whose answer is the exit code); and
the start menu tandrell-disk.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Files a package may own are root's, whatever the build folder's owner.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Links in bin/ and games/ lead to the same place: ../libexec/tandrell-disk.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-games.cmake)
include(CPack)
