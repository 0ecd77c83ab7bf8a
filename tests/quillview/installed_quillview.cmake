# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and runs the installed quillview
# there with no drawing named: it must find the module and the bracket
# sample inside that prefix, relative to itself. With CHECK_STRINGS, the
# installed programs and libraries must also hold no path of the source or
# build tree (as `strings` would show one).
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install into ${prefix} failed (${rc})")
endif()

# Run from elsewhere, so that nothing is found by the working folder.
execute_process(COMMAND ${prefix}/${BINDIR}/quillview render -o out.png
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installed quillview failed (${rc}): ${err}")
endif()
file(REAL_PATH ${prefix} real_prefix)
foreach(what drawing module)
  if(NOT out MATCHES "${what} +([^\n]+)")
    message(FATAL_ERROR "no ${what} line in:\n${out}")
  endif()
  file(REAL_PATH ${CMAKE_MATCH_1} found)
  string(FIND "${found}" "${real_prefix}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "the installed quillview took its ${what} from ${found}, outside ${real_prefix}")
  endif()
endforeach()
if(NOT out MATCHES "layer OUTLINE: 1 groups, 4 lines, 4 arcs")
  message(FATAL_ERROR "not the bracket sample:\n${out}")
endif()
if(NOT EXISTS ${WORK_DIR}/out.png)
  message(FATAL_ERROR "no out.png written")
endif()

if(CHECK_STRINGS)
  file(GLOB binaries ${prefix}/${BINDIR}/* ${prefix}/${LIBDIR}/*.so*)
  foreach(binary ${binaries})
    if(IS_SYMLINK ${binary})
      continue()
    endif()
    file(STRINGS ${binary} lines LENGTH_MINIMUM 4)
    foreach(tree ${SOURCE_DIR} ${BUILD_DIR})
      string(FIND "${lines}" "${tree}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${binary} holds the path ${tree}")
      endif()
    endforeach()
  endforeach()
endif()
