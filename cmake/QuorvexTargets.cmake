# Helpers that keep the per-folder CMakeLists short.
#
# Two builds use these files:
#  - the Windows build (mingw-w64, run under Wine): everything;
#  - the native build (host clang, ASan + UBSan): only the libraries that
#    need no operating system. They never see <windows.h>, so the native
#    build is what proves they stay OS-free.

set(QX_TESTS_DIR ${PROJECT_SOURCE_DIR}/tests)

# Layers. Includes run one way, from the top folders down:
#   app, ui -> detection -> ddns, dnsupdate, targets -> config, net -> core -> util
# (detection reads pages through the HTTP transport of ddns and its files
# with the plug-ins' INF reader.)
# A library does not see the whole source tree: it sees its own folder and
# the folders of the libraries it links, each through an include root of
# its own (build/layers/FOLDER holds one link, FOLDER, to the source folder).
# So "#include "app/X.h"" in a file of ddns/ fails to compile: ddns links
# nothing of app. Tests and programs see everything.

# qx_layer_root(OUT): the include root of the calling folder.
function(qx_layer_root out)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# qx_library(NAME [PORTABLE] SOURCES ... [LIBS ...])
# PORTABLE libraries are built in both builds, the others on Windows only.
# LIBS are the layers below that this one uses (and system libraries).
function(qx_library name)
  cmake_parse_arguments(ARG "PORTABLE" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_PORTABLE AND NOT WIN32)
    return()
  endif()
  qx_layer_root(root)
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC qx_options ${ARG_LIBS})
endfunction()

# qx_test(NAME [PORTABLE] SOURCES ... [LIBS ...] [PROPERTIES ...])
# A GoogleTest program. PORTABLE tests run natively under the sanitizers and
# under Wine (wchar_t is 2 bytes there, 4 here: both matter). PROPERTIES are
# further CTest properties of every test case (RESOURCE_LOCK ...).
function(qx_test name)
  cmake_parse_arguments(ARG "PORTABLE" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(NOT ARG_PORTABLE AND NOT WIN32)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qx_options ${ARG_LIBS} GTest::gmock_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    QX_TEST_DATA_DIR="${QX_TESTS_DIR}/data")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ${ARG_PROPERTIES})
endfunction()

# qx_fuzz_target(NAME SOURCE file LIBS ... CORPUS dir)
# Natively with clang: NAME is a libFuzzer program and NAME_replay an ordinary
# test that runs every saved input of the corpus through the same entry point.
function(qx_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  if(WIN32)
    return()
  endif()
  add_executable(${name}_replay ${ARG_SOURCE} ${QX_TESTS_DIR}/fuzz/ReplayMain.cpp)
  target_link_libraries(${name}_replay PRIVATE qx_options ${ARG_LIBS})
  target_include_directories(${name}_replay PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME ${name}_replay COMMAND ${name}_replay ${ARG_CORPUS})
  if(QX_FUZZ)
    add_executable(${name} ${ARG_SOURCE})
    target_link_libraries(${name} PRIVATE qx_options ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    set_property(GLOBAL APPEND PROPERTY QX_FUZZ_TARGETS "${name}=${ARG_CORPUS}")
  endif()
endfunction()

# Lists the fuzz programs and their corpus folders for scripts/fuzz.
function(qx_write_fuzz_list)
  get_property(targets GLOBAL PROPERTY QX_FUZZ_TARGETS)
  list(JOIN targets "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${text}\n")
endfunction()

# qx_glob_except(OUT PATTERN file...)
# The files of this folder matching PATTERN, less the files named. Folders
# keep a list of their OS-free files and take all others for the Windows
# build this way, so adding a Windows file needs no edit here.
function(qx_glob_except out pattern)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  foreach(name IN LISTS ARGN)
    list(REMOVE_ITEM files ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
