# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the executable's import table (objdump -p) imports ordinals 1
# to 20 from quillform.dll by number and none of the twenty (NAMES, separated
# by commas) by name.
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump -p failed on ${EXE}")
endif()
# The block of one DLL: from its "DLL Name:" line to the blank line after.
string(FIND "${dump}" "DLL Name: quillform.dll" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${EXE} imports nothing from quillform.dll")
endif()
string(SUBSTRING "${dump}" ${at} -1 block)
string(REGEX REPLACE "\n\n.*" "" block "${block}")
# By ordinal: "<entry with the top bit set>  <ordinal> <none>"; by name:
# "<vma>  <hint>  <name>". The entry is 8 hex digits in a 32-bit image and 16
# in a 64-bit one, and objdump prints the ordinal after it in decimal for
# the one and in hex for the other, so the ordinal is read from the entry's
# low 16 bits.
string(REGEX MATCHALL "\n\t8[0-9a-f]+\t +[0-9a-f]+ +<none>" byOrdinal "${block}")
set(ordinals "")
foreach(row ${byOrdinal})
  string(REGEX MATCH "\t8[0-9a-f]*([0-9a-f][0-9a-f][0-9a-f][0-9a-f])\t" _ "${row}")
  math(EXPR n "0x${CMAKE_MATCH_1}")
  list(APPEND ordinals ${n})
endforeach()
foreach(n RANGE 1 20)
  if(NOT n IN_LIST ordinals)
    message(FATAL_ERROR "ordinal ${n} is not imported by number:\n${block}")
  endif()
endforeach()
string(REPLACE "," ";" names "${NAMES}")
foreach(name ${names})
  if(block MATCHES "[ \t]${name}\n")
    message(FATAL_ERROR "${name} is imported by name:\n${block}")
  endif()
endforeach()
message(STATUS "the twenty imported by ordinal")
