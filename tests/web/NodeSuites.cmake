# The browser build's unit suites (scripts/test-web.sh: emcmake with KESTRUNE_TESTS=ON): the
# suites that need no window, no second process and no song encoder, built for node with the
# browser's toolchain and standard library, without threads (NodeTestMain.cpp turns the
# engine's cooperative mode on, as the page does). ctest runs them with node.
set(gtest_disable_pthreads ON CACHE BOOL "googletest without threads, as the browser" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set(tests ${PROJECT_SOURCE_DIR}/tests)

add_library(kestrune_testsupport STATIC ${tests}/support/TestWorld.cpp ${tests}/support/TempDir.cpp
            ${tests}/support/Images.cpp)
target_include_directories(kestrune_testsupport PUBLIC ${tests}/support)
target_compile_definitions(kestrune_testsupport PUBLIC KESTRUNE_TEST_DATA="${tests}/data")
target_link_libraries(kestrune_testsupport PUBLIC kestrune_engine gtest PRIVATE kestrune_warnings)
add_library(kestrune_runsupport STATIC ${tests}/support/MiniTube.cpp)
target_link_libraries(kestrune_runsupport PUBLIC kestrune_testsupport kestrune_core kestrune_world PRIVATE kestrune_warnings)

# NAME: the program; SOURCES: its test files; LIBS: what it links; FILTER: a gtest filter for
# the few tests of a suite that need another program or a second thread.
function(kestrune_node_suite name)
  cmake_parse_arguments(S "" "FILTER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${S_SOURCES} ${tests}/web/NodeTestMain.cpp)
  target_link_libraries(${name} PRIVATE kestrune_testsupport ${S_LIBS} kestrune_warnings)
  # The real file system (test data, temporary folders), and room to grow.
  target_link_options(${name} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                      -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=1)
  set(filter "")
  if(S_FILTER)
    set(filter "--gtest_filter=${S_FILTER}")
  endif()
  # Node's own fetch would try to read the wasm file as an address.
  add_test(NAME node.${name} COMMAND node --no-experimental-fetch $<TARGET_FILE:${name}> ${filter})
endfunction()

function(suite_sources out dir)
  file(GLOB found CONFIGURE_DEPENDS ${tests}/${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

suite_sources(base base)
kestrune_node_suite(base_tests SOURCES ${base} LIBS kestrune_base)
suite_sources(world world)
kestrune_node_suite(world_tests SOURCES ${world} LIBS kestrune_runsupport kestrune_world kestrune_core)
suite_sources(core core)
kestrune_node_suite(core_tests SOURCES ${core} LIBS kestrune_runsupport kestrune_core kestrune_world)
suite_sources(ui ui)
kestrune_node_suite(ui_tests SOURCES ${ui} LIBS kestrune_runsupport kestrune_ui kestrune_core kestrune_world)
suite_sources(settings settings)
kestrune_node_suite(settings_tests SOURCES ${settings}
                    LIBS kestrune_runsupport kestrune_ui kestrune_audio kestrune_settings kestrune_core kestrune_world)
# The engine's pieces the browser build changes or fills in: tasks and streams without
# threads, the standard library's replacements, routines, preferences and their saving.
kestrune_node_suite(engine_tests
  SOURCES ${tests}/support/AudioFixtures.cpp ${tests}/engine/Cxx20CompatTest.cpp ${tests}/engine/CooperativeTasksTest.cpp
          ${tests}/engine/RoutineTest.cpp ${tests}/engine/PrefsTest.cpp ${tests}/engine/AudioStreamTest.cpp
          ${tests}/engine/TweenEaseTest.cpp ${tests}/engine/TweenTimingTest.cpp
  LIBS kestrune_library kestrune_platform
  # Left out: the MP3 test encodes its song with the ffmpeg program; the continuation test
  # checks that the job ran on a worker thread, which the browser has none of.
  FILTER "-AudioStream.AStreamedMp3PlaysWhatTheWholeDecodePlays:RoutineTest.TaskContinuationRunsOnTheMainThreadAtAFrame")
# The whole start-up on the template's services: the song list's start-up and a headless run.
kestrune_node_suite(boot_tests SOURCES ${tests}/boot/BootTest.cpp LIBS kestrune_entry_template)
