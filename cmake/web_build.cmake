# cmake -DSOURCE=tree -DBINARY=build/web -DHOST_TOOLS=file -DADPLUG=folder -DHERSHEY_DIR=fonts
#       -P web_build.cmake
# The native build's `site` target: configures SOURCE with emcmake in BINARY and
# builds it. ADPLUG holds Debian's adplug source package (apt-get source adplug).
file(GLOB adplug_src LIST_DIRECTORIES true ${ADPLUG}/adplug-*/src)
if(NOT adplug_src)
  message(FATAL_ERROR "no adplug sources in ${ADPLUG}: ./setup.sh web fetches them "
    "(apt-get source adplug in that folder)")
endif()
list(GET adplug_src 0 adplug_src)
find_program(EMCMAKE emcmake)
if(NOT EMCMAKE)
  message(FATAL_ERROR "emcmake not found: install emscripten (./setup.sh web)")
endif()
# Debian's emscripten finds its JS optimiser's parser (acorn) only here.
set(ENV{NODE_PATH} /usr/share/nodejs)
# Not the native build's make: this is a build of its own.
unset(ENV{MAKEFLAGS})
unset(ENV{MFLAGS})
unset(ENV{MAKELEVEL})
execute_process(COMMAND ${EMCMAKE} ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY}
    -DCMAKE_BUILD_TYPE=Release -DVPC_TESTS=OFF -DVPC_HOST_TOOLS=${HOST_TOOLS} -DVPC_ADPLUG_SRC=${adplug_src}
    -DHERSHEY_DIR=${HERSHEY_DIR}
  OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "configuring the browser build in ${BINARY} failed")
endif()
# The site holds one data pack for all pages: packs of each page that an
# earlier build left there would be served (and cached) with it.
file(GLOB stale_packs ${BINARY}/site/*.data)
list(FILTER stale_packs EXCLUDE REGEX "/disk\\.data$")
if(stale_packs)
  file(REMOVE ${stale_packs})
endif()
set(jobs $ENV{VPC_WEB_JOBS})
if(NOT jobs)
  set(jobs 4)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j ${jobs} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "building the browser build in ${BINARY} failed")
endif()
