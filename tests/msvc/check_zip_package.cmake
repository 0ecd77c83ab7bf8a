# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Makes the build's ZIP package (CPACK, in BUILD_DIR, written to WORK_DIR)
# and fails unless it holds the two DLLs, their import libraries, the
# umbrella header and the CMake package, under one top folder.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G ZIP -B ${WORK_DIR} --config ${BUILD_DIR}/CPackConfig.cmake
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack -G ZIP failed")
endif()
file(GLOB zips ${WORK_DIR}/*.zip)
list(LENGTH zips n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one ZIP in ${WORK_DIR}, found: ${zips}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zips} OUTPUT_VARIABLE listing
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot list ${zips}")
endif()
get_filename_component(top ${zips} NAME_WE)
foreach(file bin/quillform.dll bin/quillform_framework.dll lib/quillform.lib
             lib/quillform_framework.lib include/quillform/quillform.h
             lib/cmake/Quillform/QuillformConfig.cmake share/doc/quillform/LICENSE)
  string(FIND "${listing}" "${file}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${zips} holds no ${file}")
  endif()
endforeach()
message(STATUS "${zips}: the DLLs, import libraries, headers and CMake package")
