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
  vpc_add_test(NAME ${test_name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${P_PROBE}
    PROPERTIES PASS_REGULAR_EXPRESSION "${P_PASS}" FAIL_REGULAR_EXPRESSION "${fail}")
  # web/native_tests.cmake builds the same probe in the browser build.
  set_property(GLOBAL APPEND PROPERTY VPC_LAYER_PROBES ${test_name})
  set_property(GLOBAL PROPERTY VPC_LAYER_PROBE_${test_name} ${P_PROBE} "${P_PASS}" "${fail}")
endfunction()

# --- Tests, fuzzers and benchmarks ---
# Every test program, fuzzer and benchmark is registered through these
# functions, and every ctest test gets a label: the component it belongs to
# (the kit's name under kits/, else the top folder: platform, kelvo, disk, ...)
# and any further LABELS (window: needs an X server; fuzz; web). `ctest -L kelvo`
# runs one component's tests, `ctest -LE 'fuzz|web'` the everyday set.

# The component label of the calling folder.
function(vpc_component_label out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 top)
  if(top STREQUAL "kits")
    list(GET parts 1 top)
  endif()
  set(${out} ${top} PARENT_SCOPE)
endfunction()

# Defines a test program's build: where the disk and the sources are.
function(vpc_test_definitions target)
  target_compile_definitions(${target} PRIVATE
    VPC_DISK_DIR="${VPC_DISK_DIR}" VPC_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VPC_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# vpc_add_test(NAME name COMMAND ... [LABELS ...] [PROPERTIES key value ...])
# A ctest test that is not a test program of ours (a script, a build probe).
function(vpc_add_test)
  cmake_parse_arguments(T "" "NAME" "COMMAND;LABELS;PROPERTIES" ${ARGN})
  if(NOT VPC_TESTS)
    return()
  endif()
  vpc_component_label(component)
  set(labels ${component} ${T_LABELS})
  add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${labels}" ${T_PROPERTIES})
endfunction()

# vpc_add_gtest(name SOURCES ... LIBS ... [LABELS ...] [DEPENDS target ...])
# Tests find the built disk through VPC_DISK_DIR and the source tree through
# VPC_SOURCE_DIR; DEPENDS names the programs they run.
function(vpc_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;DEPENDS" ${ARGN})
  if(NOT VPC_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  vpc_test_definitions(${name})
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  set(properties "")
  if(VPC_SANITIZE)
    set(properties PROPERTIES ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${properties})
  # The labels, set once the discovered tests exist: discovery's own
  # PROPERTIES cannot carry a list such as two labels.
  vpc_component_label(component)
  set(labels ${component} ${T_LABELS})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${script} "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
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
  vpc_add_test(NAME fuzz.${name}
    COMMAND sh -c "rm -rf '${work}' && mkdir -p '${work}' && cp -r \"$VPC_FUZZ_SEEDS\"/. '${work}'/ && \"$VPC_FUZZ_TARGET\" -max_total_time=${F_SECONDS} -rss_limit_mb=2048 '${work}'"
    LABELS fuzz PROPERTIES TIMEOUT 120)
  set_tests_properties(fuzz.${name} PROPERTIES
    ENVIRONMENT "VPC_FUZZ_SEEDS=${F_CORPUS};VPC_FUZZ_TARGET=$<TARGET_FILE:${name}>")
endfunction()

# vpc_add_benchmark(name SOURCES ... LIBS ... [DEPENDS target ...])
function(vpc_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  if(NOT VPC_BENCH)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  vpc_test_definitions(${name})
  if(B_DEPENDS)
    add_dependencies(${name} ${B_DEPENDS})
  endif()
endfunction()

# vpc_add_each(TESTS|FUZZERS|BENCHMARKS PREFIX p LIBS ... [FOLDER f] [EXCLUDE regex]
#              [DEPENDS ...] [LABELS ...])
# One program per source of the calling folder: tests/*_test.cpp,
# fuzz/*_fuzz.cpp (seeded from fuzz/corpus/<name>) or bench/*_bench.cpp,
# named PREFIX then the source's name. FOLDER names another folder than
# tests, fuzz or bench, relative to the calling one.
function(vpc_add_each kind)
  cmake_parse_arguments(E "" "PREFIX;EXCLUDE;FOLDER" "LIBS;DEPENDS;LABELS" ${ARGN})
  if(kind STREQUAL "TESTS")
    set(folder tests)
    set(suffix _test)
  elseif(kind STREQUAL "FUZZERS")
    set(folder fuzz)
    set(suffix _fuzz)
  elseif(kind STREQUAL "BENCHMARKS")
    set(folder bench)
    set(suffix _bench)
  else()
    message(FATAL_ERROR "vpc_add_each: TESTS, FUZZERS or BENCHMARKS, not ${kind}")
  endif()
  if(E_FOLDER)
    set(folder ${E_FOLDER})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*${suffix}.cpp)
  if(E_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${E_EXCLUDE}")
  endif()
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    if(kind STREQUAL "TESTS")
      vpc_add_gtest(${E_PREFIX}${stem} SOURCES ${source} LIBS ${E_LIBS} DEPENDS ${E_DEPENDS}
        LABELS ${E_LABELS})
    elseif(kind STREQUAL "FUZZERS")
      vpc_add_fuzzer(${E_PREFIX}${stem} SOURCES ${source} LIBS ${E_LIBS}
        CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/corpus/${stem})
    else()
      vpc_add_benchmark(${E_PREFIX}${stem} SOURCES ${source} LIBS ${E_LIBS} DEPENDS ${E_DEPENDS})
    endif()
  endforeach()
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
