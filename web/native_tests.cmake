# The browser tests of the site (web/), registered in the native build when the
# web toolchain, Chromium and the Python modules the driver needs are here. A
# fixture builds the site first (web/build.sh) from this build's disk.
find_program(VPC_EMCMAKE emcmake)
find_program(VPC_CHROMIUM chromium)
execute_process(COMMAND /usr/bin/python3 -c "import websocket, PIL"
  RESULT_VARIABLE VPC_WEB_PY_MISSING OUTPUT_QUIET ERROR_QUIET)
if(VPC_EMCMAKE AND VPC_CHROMIUM AND VPC_WEB_PY_MISSING EQUAL 0 AND NOT VPC_SANITIZE AND NOT VPC_FUZZ)
  set(VPC_WEB_BUILD ${CMAKE_SOURCE_DIR}/build-web CACHE PATH "where the web build goes")
  add_test(NAME web.site_builds
    COMMAND ${CMAKE_SOURCE_DIR}/web/build.sh ${CMAKE_BINARY_DIR} ${VPC_WEB_BUILD})
  set_tests_properties(web.site_builds PROPERTIES FIXTURES_SETUP web_site LABELS web TIMEOUT 1800)
  # The cases both browsers run; touch is Chromium's emulation only.
  set(VPC_WEB_CASES load kelvo_title kelvo_play kelvo_score kelvo_gamepad kelvo_leave
    azmel azmel_settings azmel_quit picshow no_wasm no_audio)
  foreach(case ${VPC_WEB_CASES} kelvo_touch)
    add_test(NAME web.${case}
      COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/tests/browser_tests.py
        --site ${VPC_WEB_BUILD}/site --disk ${VPC_DISK_DIR} ${case})
    # One browser at a time: each is several processes.
    set_tests_properties(web.${case} PROPERTIES FIXTURES_REQUIRED web_site LABELS web
      TIMEOUT 900 RESOURCE_LOCK vpc_browser)
  endforeach()
  # The same cases in Firefox, over WebDriver BiDi, when it is installed.
  find_program(VPC_FIREFOX firefox-esr)
  if(VPC_FIREFOX)
    foreach(case ${VPC_WEB_CASES})
      add_test(NAME web.firefox.${case}
        COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/tests/browser_tests.py
          --browser firefox --site ${VPC_WEB_BUILD}/site --disk ${VPC_DISK_DIR} ${case})
      set_tests_properties(web.firefox.${case} PROPERTIES FIXTURES_REQUIRED web_site
        LABELS web TIMEOUT 900 RESOURCE_LOCK vpc_browser)
    endforeach()
  endif()
endif()
