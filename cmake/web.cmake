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

# The disk's data, without its programs, preloaded into /disk of each page
# from one pack (disk.data, loaded by disk.js) that every page shares, so that
# the browser fetches and caches it once. The host's disk tool writes it; a
# scratch copy holds only what is packed, rewritten (and its stamp touched)
# only on a change.
set(VPC_WEB_DATA_DIR ${CMAKE_BINARY_DIR}/disk-data)
add_custom_target(web_disk_data ALL
  COMMAND vpc_host::disktool ${CMAKE_SOURCE_DIR}/disk ${CMAKE_BINARY_DIR}/disk
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_BINARY_DIR}/disk -DOUT=${VPC_WEB_DATA_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/web_disk_data.cmake
  COMMENT "Writing the data disk for the browser"
  VERBATIM)
add_custom_command(OUTPUT ${VPC_SITE_DIR}/disk.data ${VPC_SITE_DIR}/disk.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VPC_SITE_DIR}
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${VPC_SITE_DIR}/disk.data
          --preload ${VPC_WEB_DATA_DIR}@/disk --exclude ${VPC_WEB_DATA_DIR}/.stamp
          --js-output=${VPC_SITE_DIR}/disk.js
  DEPENDS ${VPC_WEB_DATA_DIR}/.stamp
  COMMENT "Packing the disk's data for the pages"
  VERBATIM)
add_custom_target(web_disk_pack ALL DEPENDS ${VPC_SITE_DIR}/disk.data ${VPC_SITE_DIR}/disk.js)
add_dependencies(web_disk_pack web_disk_data)

set(VPC_WEB_LINK
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 -sASYNCIFY_IMPORTS=vpc_js_sleep
  -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain
  -sEXPORTED_FUNCTIONS=_main,_vpc_web_audio_fill,_vpc_web_key,_vpc_web_text,_malloc,_free
  --pre-js ${VPC_WEB_DIR}/shell/vpc_bridge.js
  --js-library ${VPC_WEB_DIR}/shell/vpc_library.js)

# The service worker that keeps the site offline, written last: its cache is
# named for a hash of all the site's files (cmake/web_offline.cmake).
add_custom_target(web_offline ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${VPC_SITE_DIR} -DIN=${VPC_WEB_DIR}/shell/sw.js
          -P ${CMAKE_CURRENT_LIST_DIR}/web_offline.cmake
  COMMENT "Writing the site's service worker"
  VERBATIM)
add_dependencies(web_offline web_disk_pack)

# Called by vpc_add_program: NAME.js and NAME.wasm in the site.
function(vpc_web_program name)
  set_target_properties(${name} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VPC_SITE_DIR})
  target_link_options(${name} PRIVATE ${VPC_WEB_LINK})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS
    ${VPC_WEB_DIR}/shell/vpc_bridge.js ${VPC_WEB_DIR}/shell/vpc_library.js)
  add_dependencies(web_offline ${name})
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
add_dependencies(web_offline site_pages)
