# SPDX-License-Identifier: MIT
# The committed sample drawings are what the generator writes, byte for byte:
# a change to the generator must come with the drawings it writes.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${MAKE_DRAWINGS} ${WORK_DIR} ${NAMES} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_drawings failed (${rc})")
endif()
foreach(name ${NAMES})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${name}
                          ${DRAWINGS_DIR}/${name} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${DRAWINGS_DIR}/${name} is not what make_drawings writes; "
                        "rebuild the target quillview_drawings")
  endif()
endforeach()
