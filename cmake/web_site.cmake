# The disk in a browser, from the native build: `cmake --build build --target site`
# configures this same source tree with Debian's emscripten in build/web (see
# cmake/web.cmake), builds it and takes the index's screenshots with the native
# programs. The host tools it runs are this build's, read from host_tools.cmake.
# The OPL emulation is compiled from Debian's adplug source package, which
# ./setup.sh web fetches into build/adplug.
export(TARGETS hershey_to_cpp disktool NAMESPACE vpc_host:: FILE ${CMAKE_BINARY_DIR}/host_tools.cmake)
set(VPC_WEB_BUILD_DIR ${CMAKE_BINARY_DIR}/web)
set(VPC_SITE_DIR ${VPC_WEB_BUILD_DIR}/site)

set(VPC_SHOTS ${VPC_SITE_DIR}/kelvo.png ${VPC_SITE_DIR}/azmel.png ${VPC_SITE_DIR}/picshow.png)
file(GLOB VPC_SHOT_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/shots/*)
add_custom_command(OUTPUT ${VPC_SHOTS}
  COMMAND ${CMAKE_SOURCE_DIR}/web/shots/take.sh ${VPC_DISK_DIR} ${VPC_SITE_DIR}
  DEPENDS ${VPC_SHOT_SCRIPTS} kelvo azmel picshow disk_data
  COMMENT "Taking the index's screenshots"
  VERBATIM)
# The site's icons (the page's, and those an installed site gets): Kelvo's.
set(VPC_SITE_ICONS "")
foreach(size 32 128 256)
  set(icon ${VPC_SITE_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VPC_SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${VPC_ICON_DIR}/${size}x${size}/apps/tandrell-kelvo.png ${icon}
    DEPENDS ${VPC_ICON_DIR}/${size}x${size}/apps/tandrell-kelvo.png
    VERBATIM)
  list(APPEND VPC_SITE_ICONS ${icon})
endforeach()
add_custom_target(site
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DBINARY=${VPC_WEB_BUILD_DIR}
          -DHOST_TOOLS=${CMAKE_BINARY_DIR}/host_tools.cmake -DADPLUG=${CMAKE_BINARY_DIR}/adplug
          -DHERSHEY_DIR=${HERSHEY_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/web_build.cmake
  DEPENDS ${VPC_SHOTS} ${VPC_SITE_ICONS}
  COMMENT "Building the site in ${VPC_SITE_DIR}"
  VERBATIM)
add_dependencies(site hershey_to_cpp disktool tandrell-kelvo_icons)
