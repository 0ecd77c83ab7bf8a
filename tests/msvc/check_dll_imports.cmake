# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless each of DLLS (a list) imports only from the system DLLs a
# Windows installation has (kernel32, msvcrt, opengl32, glu32) and from the
# project's own framework DLL, so that nothing else is shipped with them.
set(allowed kernel32.dll msvcrt.dll opengl32.dll glu32.dll quillform_framework.dll)
foreach(dll ${DLLS})
  execute_process(COMMAND ${OBJDUMP} -p ${dll} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump -p failed on ${dll}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" rows "${dump}")
  set(names "")
  foreach(row ${rows})
    string(REGEX REPLACE "DLL Name: " "" name "${row}")
    string(TOLOWER "${name}" name)
    if(NOT name IN_LIST allowed)
      message(FATAL_ERROR "${dll} imports from ${name}")
    endif()
    list(APPEND names ${name})
  endforeach()
  message(STATUS "${dll}: imports from ${names}")
endforeach()
