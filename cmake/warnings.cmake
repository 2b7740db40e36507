# Warnings are errors for the project's own code; third-party headers come in as SYSTEM.
# Missing field initialisers are allowed: GCC 12 reports them even for designated
# initialisers such as {.size = {400, 80}}, whose omitted fields take their defaults.
function(casino_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference -Wdouble-promotion
    -Wformat=2 -Wimplicit-fallthrough -Wno-missing-field-initializers -Werror)
  # GCC 12 at -O3 reports -Wrestrict inside libstdc++'s own string concatenation
  # ("x" + std::to_string(i)), a fault of that compiler that GCC 13 no longer has.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# A test executable registered with CTest under the given labels.
#   casino_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 LABELS unit [TIMEOUT seconds])
function(casino_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  casino_warnings(${T_NAME})
  # Tests include their shared helpers from the top ("tests/support/required.h").
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Tests never touch the player's own data and cache folders.
  set(test_home "${CMAKE_BINARY_DIR}/test-home")
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "XDG_DATA_HOME=${test_home}/data;XDG_CACHE_HOME=${test_home}/cache;XDG_CONFIG_HOME=${test_home}/config"
    DISCOVERY_TIMEOUT 60)
endfunction()

# A libFuzzer target built from NAME.cpp; libFuzzer comes with Clang only, so other
# compilers skip it. scripts/fuzz builds and runs every one of them.
#   casino_fuzzer(NAME name LIBS lib1 lib2)
function(casino_fuzzer)
  cmake_parse_arguments(F "" "NAME" "LIBS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  add_executable(${F_NAME} ${F_NAME}.cpp)
  casino_warnings(${F_NAME})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt, at any depth, so
# that folders never add their own children (tests/, bench/ and fuzz/ use it).
function(casino_add_every_subfolder)
  file(GLOB_RECURSE lists RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS "*/CMakeLists.txt")
  list(SORT lists)
  foreach(list IN LISTS lists)
    get_filename_component(dir "${list}" DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
