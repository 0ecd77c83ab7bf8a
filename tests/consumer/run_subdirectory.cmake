# SPDX-License-Identifier: MIT
# Under add_subdirectory the library installs nothing by default: the
# parent project is configured and installed (without building) into a
# scratch prefix, which must stay empty.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build
                        -DQUILLFORM_SOURCE_DIR=${QUILLFORM_SOURCE_DIR}
                        -DCMAKE_CXX_COMPILER=${CXX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the parent project failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${WORK_DIR}/prefix
                RESULT_VARIABLE rc)
file(GLOB_RECURSE installed ${WORK_DIR}/prefix/*)
if(NOT rc EQUAL 0 OR installed)
  message(FATAL_ERROR "the library installs under add_subdirectory (${rc}): ${installed}")
endif()
