# Where an install puts the disk. Programs go to libexec (they are started
# through bin/ links and the start menu), data and docs to share; the programs
# reach their data through a path relative to their own folder, so DESTDIR
# installs and moved prefixes keep working.
include(GNUInstallDirs)
set(VPC_PACKAGE_NAME tandrell-disk)
set(VPC_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBEXECDIR}/${VPC_PACKAGE_NAME})
set(VPC_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/${VPC_PACKAGE_NAME})
set(VPC_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${VPC_PACKAGE_NAME})
file(RELATIVE_PATH VPC_DATA_FROM_PROGRAMS
  ${CMAKE_INSTALL_FULL_LIBEXECDIR}/${VPC_PACKAGE_NAME}
  ${CMAKE_INSTALL_FULL_DATADIR}/${VPC_PACKAGE_NAME})
if(VPC_DATA_FROM_PROGRAMS STREQUAL "")
  set(VPC_DATA_FROM_PROGRAMS .)
endif()
# Debian keeps games in /usr/games: the links of the two games and the start
# menu go here, murvan's and picshow's to bin/.
set(VPC_INSTALL_GAMESDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
  "Where the links of the games and the start menu are installed (relative to the prefix)")

# The folders the install puts files in, each named next to its install rule
# with vpc_install_folders(). Before its first file the install notes which of
# them (and of their parents) exist already; after its last one it records the
# folders it created, beside install_manifest.txt, for the uninstall target to
# remove once they are empty (packaging/install_folders.cmake).
function(vpc_install_folders)
  set_property(GLOBAL APPEND PROPERTY VPC_INSTALL_FOLDERS ${ARGN})
endfunction()
set(VPC_INSTALL_FOLDERS_LIST ${CMAKE_BINARY_DIR}/install_folders_list.cmake)
set(VPC_INSTALL_FOLDERS_RECORD ${CMAKE_BINARY_DIR}/install_folders.txt)
install(CODE "include(\"${VPC_INSTALL_FOLDERS_LIST}\")
  set(VPC_FOLDERS_STEP before)
  include(\"${CMAKE_CURRENT_LIST_DIR}/install_folders.cmake\")")
