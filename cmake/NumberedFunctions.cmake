# SPDX-License-Identifier: MIT
# Reads the list of the twenty numbered functions (frame/numbered_functions.h)
# into QUILLFORM_NUMBERED_NAMES (the names, by number), and writes the
# Windows export tables: frame/quillform.def with its numbered lines made
# from the list, into QUILLFORM_DEF_FILE (the mingw build, whose classes are
# listed there by their g++ names), and the numbered lines alone, into
# QUILLFORM_NUMBERED_DEF_FILE (the Visual C++ ABI build, whose classes
# export through their dllexport marks).

set(_list ${PROJECT_SOURCE_DIR}/frame/numbered_functions.h)
set(_def ${PROJECT_SOURCE_DIR}/frame/quillform.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_list} ${_def})

file(READ ${_list} _source)
string(REGEX MATCHALL "\n *X\\([0-9]+, *[A-Za-z0-9_]+," _entries "${_source}")
set(QUILLFORM_NUMBERED_NAMES "")
set(_exports "")
foreach(n RANGE 1 20)
  set(_found "")
  foreach(_entry ${_entries})
    if(_entry MATCHES "^\n *X\\(${n}, *([A-Za-z0-9_]+),")
      if(_found)
        message(FATAL_ERROR "numbered function ${n} is listed twice in ${_list}")
      endif()
      set(_found ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT _found)
    message(FATAL_ERROR "numbered function ${n} is missing from ${_list}")
  endif()
  list(APPEND QUILLFORM_NUMBERED_NAMES ${_found})
  string(APPEND _exports "  ${_found} @${n} NONAME\n")
endforeach()

file(READ ${_def} _text)
string(FIND "${_text}" "  @QUILLFORM_NUMBERED_EXPORTS@\n" _at)
if(_at EQUAL -1)
  message(FATAL_ERROR "${_def} has no @QUILLFORM_NUMBERED_EXPORTS@ line")
endif()
string(REPLACE "  @QUILLFORM_NUMBERED_EXPORTS@\n" "${_exports}" _text "${_text}")
set(QUILLFORM_DEF_FILE ${PROJECT_BINARY_DIR}/quillform.def)
file(WRITE ${QUILLFORM_DEF_FILE}.new "${_text}")
file(COPY_FILE ${QUILLFORM_DEF_FILE}.new ${QUILLFORM_DEF_FILE} ONLY_IF_DIFFERENT)
file(REMOVE ${QUILLFORM_DEF_FILE}.new)

set(QUILLFORM_NUMBERED_DEF_FILE ${PROJECT_BINARY_DIR}/quillform_numbered.def)
file(WRITE ${QUILLFORM_NUMBERED_DEF_FILE}.new "LIBRARY quillform.dll\nEXPORTS\n${_exports}")
file(COPY_FILE ${QUILLFORM_NUMBERED_DEF_FILE}.new ${QUILLFORM_NUMBERED_DEF_FILE} ONLY_IF_DIFFERENT)
file(REMOVE ${QUILLFORM_NUMBERED_DEF_FILE}.new)
