# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the DLL's export table (objdump -p) holds ordinals 1 to 20
# without a name, no other entry without a name, every name that DEF lists,
# and no name that is not a member of one of the six classes, nor QuillformOrdinal
# or one of the twenty (NAMES, separated by commas). Class members are in
# g++'s names, or with ABI=msvc in Visual C++'s decoration (and there is no
# DEF list of them).
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump -p failed on ${DLL}")
endif()
# Both PE formats: PE32 (pei-i386) for 32-bit x86 and PE32+ (pei-x86-64)
# for x64; objdump prints the tables alike for both.
if(NOT dump MATCHES "file format (pei-i386|pei-x86-64)")
  message(FATAL_ERROR "${DLL} is neither a 32-bit nor a 64-bit x86 Windows DLL")
endif()
set(format ${CMAKE_MATCH_1})
if(NOT dump MATCHES "Ordinal Base[ \t]+([0-9]+)")
  message(FATAL_ERROR "no export table in ${DLL}")
endif()
set(base ${CMAKE_MATCH_1})

# The address table: "[   i] +base[   n] rva Export RVA" for every ordinal n.
string(REGEX MATCHALL "\\+base\\[ *[0-9]+\\] +[0-9a-f]+ Export RVA" entries "${dump}")
set(ordinals "")
foreach(entry ${entries})
  string(REGEX MATCH "\\+base\\[ *([0-9]+)\\] +([0-9a-f]+)" _ "${entry}")
  if(NOT CMAKE_MATCH_2 STREQUAL "0")
    list(APPEND ordinals ${CMAKE_MATCH_1})
  endif()
endforeach()

# The name table: "[   i] name", the entry's ordinal being i + base.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(.*)" _ "${dump}")
set(nametable "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n\n.*" "" nametable "${nametable}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" rows "${nametable}")
set(named "")
set(names "")
foreach(row ${rows})
  string(REGEX MATCH "\\[ *([0-9]+)\\] ([^\n]+)" _ "${row}")
  math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
  list(APPEND named ${ordinal})
  list(APPEND names "${CMAKE_MATCH_2}")
endforeach()

foreach(n RANGE 1 20)
  if(NOT n IN_LIST ordinals)
    message(FATAL_ERROR "ordinal ${n} is not exported")
  endif()
  if(n IN_LIST named)
    message(FATAL_ERROR "ordinal ${n} is exported with a name")
  endif()
endforeach()
foreach(n ${ordinals})
  if(n GREATER 20 AND NOT n IN_LIST named)
    message(FATAL_ERROR "ordinal ${n} is exported without a name")
  endif()
endforeach()

# Names: members (N, NK), virtual tables (TV), type information (TI, TS) of
# the six classes, and nothing else. In Visual C++'s decoration: members
# "?name@CLine@@...", constructors, destructors and virtual tables
# "??0CLine@@", "??1CLine@@", "??_7CLine@@6B@".
if(ABI STREQUAL "msvc")
  set(class "(CBaseEl|CNPoint|CLine|CArc|CCurveGroop|CCurveCmp)@@")
  set(member "^(\\?[A-Za-z_][A-Za-z0-9_]*@|\\?\\?(0|1|_7))${class}")
else()
  set(class "(7CBaseEl|7CNPoint|5CLine|4CArc|11CCurveGroop|9CCurveCmp)")
  set(member "^_Z(NK?|TV|TI|TS)${class}")
endif()
foreach(name ${names})
  if(NOT name MATCHES "${member}")
    message(FATAL_ERROR "${name} is exported but is no member of the six classes")
  endif()
endforeach()
foreach(required ${REQUIRED})
  if(NOT required IN_LIST names)
    message(FATAL_ERROR "${required} is not exported")
  endif()
endforeach()
string(REPLACE "," ";" numbered "${NAMES}")
foreach(name QuillformOrdinal ${numbered})
  if(name IN_LIST names)
    message(FATAL_ERROR "${name} is exported by name")
  endif()
endforeach()

# Every name the .def file lists.
set(lines "")
if(DEF)
  file(STRINGS ${DEF} lines REGEX "^  _Z")
endif()
foreach(line ${lines})
  string(REGEX MATCH "_Z[^ ]+" name "${line}")
  if(NOT name IN_LIST names)
    message(FATAL_ERROR "${name} is in the .def file but not exported")
  endif()
endforeach()
list(LENGTH names count)
message(STATUS "${format}: ordinals 1 to 20 without names; ${count} class members by name")
