# Writes OUT, a C++ file defining app::VersionText(): "kestrune VERSION", followed by the
# checkout's `git describe` when SOURCE is a git checkout (or DESCRIBE when it is given, for
# builds whose source tree has no git metadata). The file is rewritten only when the text
# changes, so an unchanged checkout rebuilds nothing.
if(DESCRIBE STREQUAL "")
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE} describe --tags --always --dirty
                    OUTPUT_VARIABLE DESCRIBE OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
      set(DESCRIBE "")
    endif()
  endif()
endif()
set(text "kestrune ${VERSION}")
if(NOT DESCRIBE STREQUAL "")
  set(text "${text} (git ${DESCRIBE})")
endif()
string(REPLACE "\\" "\\\\" quoted "${text}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
set(content "// Written by cmake/WriteVersion.cmake at build time.\n#include \"app/Version.h\"\n\nnamespace app {\nconst char* VersionText() { return \"${quoted}\"; }\n}  // namespace app\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUT} "${content}")
endif()
