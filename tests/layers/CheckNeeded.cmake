# cmake -DLIBRARY=file -DFORBIDDEN=regex -DREADELF=readelf -P CheckNeeded.cmake
# Fails when a shared library the file names as NEEDED matches FORBIDDEN, or when it names none
# (every library of ours needs the C library, so none means the entries were not read).
execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${READELF} -d ${LIBRARY} failed")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" entries "${dynamic}")
if(NOT entries)
  message(FATAL_ERROR "${LIBRARY}: no NEEDED entries read")
endif()
foreach(entry ${entries})
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" needed "${entry}")
  message(STATUS "${LIBRARY} needs ${needed}")
  if(needed MATCHES "${FORBIDDEN}")
    message(FATAL_ERROR "${LIBRARY} needs ${needed}, which its layer must not use")
  endif()
endforeach()
