# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Installs the build (BUILD_DIR) into a scratch prefix under WORK_DIR, builds
# the consumer project (consumer/) against it with the same toolchain file
# (TOOLCHAIN), and runs it under wine (WINE) with the installed DLLs on its
# search path.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file bin/quillform.dll bin/quillform_framework.dll lib/quillform.lib
             lib/quillform_framework.lib include/quillform/quillform.h
             lib/cmake/Quillform/QuillformConfig.cmake)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install holds no ${file}")
  endif()
endforeach()
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/consumer -B ${WORK_DIR}/build
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
# wine finds DLLs on WINEPATH (a Windows path list; Z: is the root).
run(${CMAKE_COMMAND} -E env "WINEPATH=Z:${prefix}/bin" ${WINE} ${WORK_DIR}/build/consumer.exe)
