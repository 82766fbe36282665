# The browser tests of the site (web/), registered in the native build when the
# web toolchain, Chromium and the Python modules the driver needs are here. A
# fixture builds the site first (the `site` target, cmake/web_site.cmake) in
# this build's web/; the adplug sources it needs are fetched by ./setup.sh.

# The deb-src entry setup.sh adds for those sources, on fixture machines.
add_test(NAME setup.deb_src_entry
  COMMAND bash ${CMAKE_SOURCE_DIR}/web/tests/deb_src_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(setup.deb_src_entry PROPERTIES LABELS setup)

find_program(VPC_EMCMAKE emcmake)
find_program(VPC_CHROMIUM chromium)
execute_process(COMMAND /usr/bin/python3 -c "import websocket, PIL"
  RESULT_VARIABLE VPC_WEB_PY_MISSING OUTPUT_QUIET ERROR_QUIET)
if(VPC_EMCMAKE AND VPC_CHROMIUM AND VPC_WEB_PY_MISSING EQUAL 0 AND NOT VPC_SANITIZE AND NOT VPC_FUZZ)
  add_test(NAME web.site_builds COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target site)
  set_tests_properties(web.site_builds PROPERTIES FIXTURES_SETUP web_site LABELS web TIMEOUT 1800)
  # The layers hold in the browser build too: the same probes, built there.
  get_property(probes GLOBAL PROPERTY VPC_LAYER_PROBES)
  foreach(probe ${probes})
    get_property(args GLOBAL PROPERTY VPC_LAYER_PROBE_${probe})
    list(GET args 0 target)
    list(GET args 1 pass)
    list(GET args 2 fail)
    add_test(NAME web.${probe} COMMAND ${CMAKE_COMMAND} --build ${VPC_WEB_BUILD_DIR} --target ${target})
    set_tests_properties(web.${probe} PROPERTIES FIXTURES_REQUIRED web_site LABELS web
      PASS_REGULAR_EXPRESSION "${pass}" FAIL_REGULAR_EXPRESSION "${fail}")
  endforeach()
  # The cases both browsers run; touch is Chromium's emulation only.
  set(VPC_WEB_CASES load kelvo_title kelvo_play kelvo_score kelvo_gamepad kelvo_leave
    azmel azmel_settings azmel_quit picshow no_wasm no_audio
    saved_mute back kelvo_pause keys file_url one_pack progress offline picshow_keys
    kelvo_save_reload kelvo_pad_entry azmel_pad)
  # serve: web/serve.py's compression, without a browser's part in it.
  foreach(case ${VPC_WEB_CASES} kelvo_touch small_screens fullscreen_esc serve kelvo_phone
      kelvo_save_busy)
    add_test(NAME web.${case}
      COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/tests/browser_tests.py
        --site ${VPC_SITE_DIR} --disk ${VPC_DISK_DIR} ${case})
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
          --browser firefox --site ${VPC_SITE_DIR} --disk ${VPC_DISK_DIR} ${case})
      set_tests_properties(web.firefox.${case} PROPERTIES FIXTURES_REQUIRED web_site
        LABELS web TIMEOUT 900 RESOURCE_LOCK vpc_browser)
    endforeach()
  endif()
endif()
