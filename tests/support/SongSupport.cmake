# Short clips encoded with FFmpeg and tagged with TagLib (AudioFixtures), and large music
# folders made of hard links to a few of them (MusicTree). Shared by the tests and benchmarks,
# so included from both; the first include defines the library.
if(NOT TARGET kestrune_songsupport)
  add_library(kestrune_songsupport STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AudioFixtures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MusicTree.cpp)
  target_include_directories(kestrune_songsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(kestrune_songsupport PUBLIC kestrune_library kestrune_platform kestrune_engine
                        PRIVATE kestrune_warnings)
endif()
