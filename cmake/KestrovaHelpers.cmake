# kestrova_add_library(NAME SOURCES... [DEPENDS libs...])
# A subsystem library; its headers are included as "subsystem/header.h" from src/.
function(kestrova_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# kestrova_add_test(NAME SOURCES... [DEPENDS libs...])
# A GoogleTest executable whose cases CTest discovers one by one.
function(kestrova_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} kestrova_testsupport GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KESTROVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "KESTROVA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# kestrova_add_fuzzer(NAME SOURCES... DEPENDS libs... CORPUS dir)
# A harness that defines LLVMFuzzerTestOneInput. With KESTROVA_BUILD_FUZZERS (clang) it becomes a
# libFuzzer binary; in every build it is also linked with a replay driver that runs each file of
# the corpus once, as a CTest test, so that inputs that once crashed stay fixed.
function(kestrova_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPENDS" ${ARGN})
  if(KESTROVA_BUILD_FUZZERS)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  endif()
  if(KESTROVA_BUILD_TESTS)
    add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARG_DEPENDS})
    add_test(NAME ${name}_replay COMMAND ${name}_replay ${ARG_CORPUS})
  endif()
endfunction()
