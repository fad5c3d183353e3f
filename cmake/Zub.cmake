# Shared build helpers: sanitizers, test, benchmark and fuzz target conventions.

if(ZUB_SANITIZE)
  list(JOIN ZUB_SANITIZE "," _zub_san)
  add_compile_options(-fsanitize=${_zub_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_zub_san})
endif()
if(ZUB_FUZZ)
  # The fuzz targets join a clang AddressSanitizer build, so one build serves the tests and the
  # fuzzers: the code carries libFuzzer's coverage instrumentation, the test programs leave it
  # out, and only the fuzz executables link libFuzzer's main.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT "address" IN_LIST ZUB_SANITIZE)
    message(FATAL_ERROR "ZUB_FUZZ needs clang and ZUB_SANITIZE with address")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# die_after_fork=0: tests start helper programs (QProcess forks, the child only execs) while Qt
# Test's watchdog thread runs, and keep starting threads afterwards.
set(ZUB_SANITIZER_ENV
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_odr_violation=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")

# Adds every direct child folder of each given folder that has a CMakeLists.txt.
function(zub_add_subdirectories)
  foreach(parent IN LISTS ARGN)
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${parent}/*)
    list(SORT children)
    foreach(child IN LISTS children)
      if(EXISTS ${child}/CMakeLists.txt)
        add_subdirectory(${child})
      endif()
    endforeach()
  endforeach()
endfunction()

# zub_add_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A shared library with an export header <name>/<name>_export.h and its include/ folder public.
# Public headers mark what the library exports with <NAME>_EXPORT. Its src/ folder is the root of
# its private headers ("paste/html_tables.h"), which mark what tests, benchmarks and fuzzers call
# with <NAME>_TEST_EXPORT: exported only in a build of those (ZUB_EXPORT_FOR_TESTS), where they
# reach it by linking <name>_private, which no product target may link. Without them the library
# exports what its public headers declare, and the export check holds it to that.
function(zub_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  string(TOUPPER ${name} upper)
  if(ZUB_EXPORT_FOR_TESTS)
    set(test_export "#define ${upper}_TEST_EXPORT ${upper}_EXPORT")
  else()
    set(test_export "#define ${upper}_TEST_EXPORT")
  endif()
  generate_export_header(${name} EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/include/${name}/${name}_export.h
    CUSTOM_CONTENT_FROM_VARIABLE test_export)
  target_include_directories(${name} PUBLIC
    ${CMAKE_CURRENT_SOURCE_DIR}/include ${CMAKE_CURRENT_BINARY_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  if(ZUB_EXPORT_FOR_TESTS)
    add_library(${name}_private INTERFACE)
    target_include_directories(${name}_private INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name}_private INTERFACE ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZUB_LIBRARIES ${name})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  install(TARGETS ${name} LIBRARY DESTINATION lib RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
endfunction()

# Test code and test support run once per test: under the sanitizers they build at -O0, instrumented
# the same at well under the compile time, while the libraries under test keep the build's
# optimisation. Benchmarks and fuzzers, which run it hot, keep theirs.
function(zub_build_as_test_code target)
  if(ZUB_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# A test program is test code that no fuzzer runs: it leaves out the coverage instrumentation too.
function(zub_build_as_test_program target)
  zub_build_as_test_code(${target})
  if(ZUB_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
endfunction()

# The Qt headers the tests parse, precompiled once for all of them with the flags of test code.
# Only Qt's own modules: their headers read no macro that differs between tests, while Qt Test's
# choose the application class of QTEST_MAIN from the modules a test links.
function(zub_reuse_test_headers target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()  # GCC rejects a header precompiled without a test's own definitions
  endif()
  if(NOT TARGET zub_test_headers)
    add_library(zub_test_headers OBJECT ${CMAKE_SOURCE_DIR}/tests/support/test_headers.cpp)
    set_target_properties(zub_test_headers PROPERTIES POSITION_INDEPENDENT_CODE ON)
    foreach(module Core Gui Widgets Network)
      target_include_directories(zub_test_headers SYSTEM PRIVATE
        $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
    target_precompile_headers(zub_test_headers PRIVATE <QtWidgets> <QtNetwork>)
    zub_build_as_test_program(zub_test_headers)
  endif()
  target_precompile_headers(${target} REUSE_FROM zub_test_headers)
endfunction()

# zub_add_test(name SOURCES ... LIBS ... [LABELS ...] [ENV ...])
# A Qt Test executable run by CTest with the offscreen platform and the source tree as resource root.
# Under ThreadSanitizer only the tests labelled "tsan" are built and run.
function(zub_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if("thread" IN_LIST ZUB_SANITIZE AND NOT "tsan" IN_LIST ARG_LABELS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  # Tests spell expected bodies as partial aggregates ({text} with empty run lists).
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  zub_build_as_test_program(${name})
  zub_reuse_test_headers(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_property(GLOBAL APPEND PROPERTY ZUB_TSAN_TESTS ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZUB_RESOURCE_ROOT=${CMAKE_SOURCE_DIR};${ZUB_SANITIZER_ENV};${ARG_ENV}")
endfunction()

# zub_add_benchmark(name SOURCES ... LIBS ... [WIDGETS]): a Google Benchmark executable;
# WIDGETS gives it a main() that runs the benchmarks inside a QApplication.
function(zub_add_benchmark name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  if(ARG_WIDGETS)
    list(APPEND ARG_SOURCES ${CMAKE_SOURCE_DIR}/bench/support/widgets_benchmark_main.cpp)
    list(APPEND ARG_LIBS Qt6::Widgets)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench/support)
endfunction()

# zub_add_fuzzer(name SOURCES ... LIBS ... CORPUS dir [SECONDS n])
# A libFuzzer target; CTest runs it for a bounded time on a copy of the committed seed corpus.
function(zub_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 20)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  add_test(NAME ${name}
    COMMAND sh -c "rm -rf '${work}' && mkdir -p '${work}' && cp -r '${ARG_CORPUS}'/. '${work}'/ && '$<TARGET_FILE:${name}>' -max_total_time=${ARG_SECONDS} -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 '${work}'")
  set_tests_properties(${name} PROPERTIES LABELS fuzz ENVIRONMENT "${ZUB_SANITIZER_ENV}")
endfunction()

# zub_add_win32_syntax_check(name SOURCES ... [INCLUDES ...])
# Checks Qt-free Win32 sources with the mingw-w64 posix compiler, since they cannot be built here.
# One test per source (name:path/in/the/tree.cpp): CTest checks them side by side, and none takes
# long on a busy machine.
function(zub_add_win32_syntax_check name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES" ${ARGN})
  find_program(ZUB_MINGW_CXX x86_64-w64-mingw32-g++-posix REQUIRED)
  set(include_flags)
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND include_flags -I${dir})
  endforeach()
  foreach(source IN LISTS ARG_SOURCES)
    file(RELATIVE_PATH checked ${CMAKE_SOURCE_DIR} ${source})
    add_test(NAME ${name}:${checked}
      COMMAND ${ZUB_MINGW_CXX} -std=c++20 -fsyntax-only -Wall -Wextra -DUNICODE -D_UNICODE ${include_flags} ${source})
    set_tests_properties(${name}:${checked} PROPERTIES LABELS win32)
  endforeach()
endfunction()
