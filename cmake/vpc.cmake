# Shared build settings and helpers of the project.
if(EMSCRIPTEN)
  # The browser build: the programs and what they link, nothing to test or install.
  set(VPC_TESTS OFF)
  set(VPC_BENCH OFF)
  set(VPC_FUZZ OFF)
  include(${CMAKE_CURRENT_LIST_DIR}/web.cmake)
else()
  find_package(PkgConfig REQUIRED)
endif()
if(VPC_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
else()
  set(VPC_BENCH OFF)
  set(VPC_FUZZ OFF)
endif()
if(VPC_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    set(VPC_BENCH OFF)
  endif()
endif()

add_compile_options(-Wall -Wextra)
if(VPC_WERROR)
  add_compile_options(-Werror)
endif()
# The stricter warnings hold for the project's own production code only: every
# target with a source in a tests/, bench/ or fuzz/ folder or in the test kit is
# left at -Wall -Wextra. Applied by vpc_pedantic_warnings once all targets exist.
set(VPC_PEDANTIC_WARNINGS -Wshadow -Wpedantic -Wold-style-cast -Wnon-virtual-dtor
  -Woverloaded-virtual -Wconversion)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VPC_PEDANTIC_WARNINGS -Wuseless-cast)
else()
  # clang's -Wconversion also reports every signed index; GCC's does not in C++.
  list(APPEND VPC_PEDANTIC_WARNINGS -Wno-sign-conversion)
endif()
if(VPC_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VPC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VPC_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A program of the disk: built into the disk folder, or in the browser build
# into the site as a page's module with the disk's data preloaded.
function(vpc_add_program name)
  add_executable(${name} ${ARGN})
  if(EMSCRIPTEN)
    vpc_web_program(${name})
  else()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VPC_DISK_DIR})
  endif()
endfunction()

# vpc_add_layer_probe(test_name PROBE target SOURCE file LAYER library PASS regex)
# A layer holds when SOURCE, compiled against LAYER alone, fails with PASS: the
# probe target is built only by its test, here and in the browser build.
function(vpc_add_layer_probe test_name)
  cmake_parse_arguments(P "" "PROBE;SOURCE;LAYER;PASS" "" ${ARGN})
  # A play build has no test targets; the browser build has the probes for the
  # native build's web.* tests.
  if(NOT VPC_TESTS AND NOT EMSCRIPTEN)
    return()
  endif()
  add_library(${P_PROBE} OBJECT EXCLUDE_FROM_ALL ${P_SOURCE})
  target_link_libraries(${P_PROBE} PRIVATE ${P_LAYER})
  if(EMSCRIPTEN)
    return()
  endif()
  set(fail "Built target ${P_PROBE}")
  add_test(NAME ${test_name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${P_PROBE})
  set_tests_properties(${test_name} PROPERTIES
    PASS_REGULAR_EXPRESSION "${P_PASS}" FAIL_REGULAR_EXPRESSION "${fail}")
  # web/native_tests.cmake builds the same probe in the browser build.
  set_property(GLOBAL APPEND PROPERTY VPC_LAYER_PROBES ${test_name})
  set_property(GLOBAL PROPERTY VPC_LAYER_PROBE_${test_name} ${P_PROBE} "${P_PASS}" "${fail}")
endfunction()

# vpc_add_gtest(name SOURCES ... LIBS ... [LABELS ...])
# Tests find the built disk through VPC_DISK_DIR and the source tree through VPC_SOURCE_DIR.
function(vpc_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT VPC_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VPC_DISK_DIR="${VPC_DISK_DIR}" VPC_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VPC_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(test_env "")
  if(VPC_SANITIZE)
    set(test_env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${test_env}")
endfunction()

# vpc_add_fuzzer(name SOURCES ... LIBS ... CORPUS dir [SECONDS n])
# Built only with VPC_FUZZ; registered as a ctest test labelled "fuzz" that runs
# briefly over a scratch copy of the committed seed corpus.
function(vpc_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT VPC_FUZZ)
    return()
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 5)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(work ${CMAKE_BINARY_DIR}/fuzz-work/${name})
  # The seeds and the program are in the environment so that tools/tests/fuzz-long.sh
  # can read them from ctest's listing.
  add_test(NAME fuzz.${name}
    COMMAND sh -c "rm -rf '${work}' && mkdir -p '${work}' && cp -r \"$VPC_FUZZ_SEEDS\"/. '${work}'/ && \"$VPC_FUZZ_TARGET\" -max_total_time=${F_SECONDS} -rss_limit_mb=2048 '${work}'")
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 120
    ENVIRONMENT "VPC_FUZZ_SEEDS=${F_CORPUS};VPC_FUZZ_TARGET=$<TARGET_FILE:${name}>")
endfunction()

# vpc_add_benchmark(name SOURCES ... LIBS ...)
function(vpc_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT VPC_BENCH)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE
    VPC_DISK_DIR="${VPC_DISK_DIR}" VPC_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VPC_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# vpc_allow_false_restrict(target source ...)
# GCC 12 at -O3 (Release) reports a false -Wrestrict inside std::string's
# inlined copy when a string is built from a literal and another string (GCC
# bug 105651): the buffers are distinct. Switched off only for the sources
# where it fires, so a real overlap elsewhere still stops a -Werror build.
function(vpc_allow_false_restrict target)
  # Benchmarks exist only with VPC_BENCH.
  if(NOT TARGET ${target})
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
      PROPERTIES COMPILE_OPTIONS -Wno-restrict)
  endif()
endfunction()

# vpc_pedantic_warnings(dir): VPC_PEDANTIC_WARNINGS for the production targets
# of dir and the folders below it (see above).
function(vpc_pedantic_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(base ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(test_code OFF)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${base} NORMALIZE)
      cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
      if(source MATCHES "(^|/)(tests|bench|fuzz|testkit)/")
        set(test_code ON)
      endif()
    endforeach()
    if(NOT test_code)
      target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${VPC_PEDANTIC_WARNINGS}>")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    vpc_pedantic_warnings(${subdir})
  endforeach()
endfunction()
