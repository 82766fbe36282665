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
