# The browser build (emcmake on this same tree, started by the native build's
# `site` target, cmake/web_site.cmake): the programs against the web backend and
# the site around them, in ${CMAKE_BINARY_DIR}/site.
set(VPC_HOST_TOOLS "" CACHE FILEPATH
  "host_tools.cmake of a native build: the font converter and the disk tool it built")
if(NOT EXISTS "${VPC_HOST_TOOLS}")
  message(FATAL_ERROR "VPC_HOST_TOOLS must name a native build's host_tools.cmake: "
    "build the site from a native build (cmake --build build --target site)")
endif()
include(${VPC_HOST_TOOLS})
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
set(VPC_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(VPC_WEB_DIR ${CMAKE_SOURCE_DIR}/web)

# The disk's data, without its programs, preloaded into /disk of each page.
# The host's disk tool writes it; a scratch copy holds only what is preloaded,
# rewritten (and its stamp touched, relinking the programs) only on a change.
set(VPC_WEB_DATA_DIR ${CMAKE_BINARY_DIR}/disk-data)
add_custom_target(web_disk_data ALL
  COMMAND vpc_host::disktool ${CMAKE_SOURCE_DIR}/disk ${CMAKE_BINARY_DIR}/disk
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_BINARY_DIR}/disk -DOUT=${VPC_WEB_DATA_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/web_disk_data.cmake
  COMMENT "Writing the data disk for the browser"
  VERBATIM)

set(VPC_WEB_LINK
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 -sASYNCIFY_IMPORTS=vpc_js_sleep
  -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain
  -sEXPORTED_FUNCTIONS=_main,_vpc_web_audio_fill,_vpc_web_key,_vpc_web_text,_malloc,_free
  --pre-js ${VPC_WEB_DIR}/shell/vpc_bridge.js
  --js-library ${VPC_WEB_DIR}/shell/vpc_library.js
  --preload-file ${VPC_WEB_DATA_DIR}@/disk --exclude-file ${VPC_WEB_DATA_DIR}/.stamp)

# Called by vpc_add_program: NAME.js and NAME.wasm in the site, NAME.data the
# disk's data.
function(vpc_web_program name)
  set_target_properties(${name} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VPC_SITE_DIR})
  target_link_options(${name} PRIVATE ${VPC_WEB_LINK})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS
    ${VPC_WEB_DIR}/shell/vpc_bridge.js ${VPC_WEB_DIR}/shell/vpc_library.js ${VPC_WEB_DATA_DIR}/.stamp)
  add_dependencies(${name} web_disk_data)
endfunction()

# The pages, their style and script, and the licence. The index's screenshots are the native
# programs', taken by the native build's `site` target.
file(GLOB VPC_SITE_PAGES CONFIGURE_DEPENDS ${VPC_WEB_DIR}/site/*)
add_custom_target(site_pages ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VPC_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${VPC_SITE_PAGES} ${VPC_SITE_DIR}
  # The licence the pages link, served as text.
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/COPYING ${VPC_SITE_DIR}/COPYING.txt
  DEPENDS ${VPC_SITE_PAGES} ${CMAKE_SOURCE_DIR}/COPYING
  COMMENT "Copying the site's pages")
