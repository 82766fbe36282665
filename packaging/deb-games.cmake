# Run by cpack after it installed the package's files into its staging folder:
# Debian keeps games in /usr/games, so the links of the two games and of the
# start menu move there; murvan and picshow stay in /usr/bin.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${usr}/games")
foreach(game kelvo azmel tandrell-disk)
  if(NOT IS_SYMLINK "${usr}/bin/${game}")
    message(FATAL_ERROR "${usr}/bin/${game} is not the link the install makes")
  endif()
  file(RENAME "${usr}/bin/${game}" "${usr}/games/${game}")
endforeach()
