# The games on the desktop: AppStream metainfo (checked by appstreamcli when it
# is installed) and the PNG icons rendered beside the SVGs (cmake/desktop_icons.cmake).
install(FILES launcher/org.tandrell.kelvo.metainfo.xml launcher/org.tandrell.azmel.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
vpc_install_folders(${CMAKE_INSTALL_DATADIR}/metainfo)
find_program(VPC_APPSTREAMCLI appstreamcli)
if(VPC_APPSTREAMCLI)
  vpc_add_test(NAME launcher.metainfo_validates
    COMMAND ${VPC_APPSTREAMCLI} validate --no-net --pedantic
            ${CMAKE_CURRENT_SOURCE_DIR}/launcher/org.tandrell.kelvo.metainfo.xml
            ${CMAKE_CURRENT_SOURCE_DIR}/launcher/org.tandrell.azmel.metainfo.xml)
endif()
string(REPLACE ";" "," icon_sizes "${VPC_ICON_SIZES}")
vpc_add_test(NAME launcher.icons_at_every_size
  COMMAND ${CMAKE_COMMAND} "-DDIR=${VPC_ICON_DIR}" "-DNAMES=tandrell-kelvo,tandrell-azmel"
          "-DSIZES=${icon_sizes}" -P ${CMAKE_CURRENT_SOURCE_DIR}/launcher/tests/check_icons.cmake)
