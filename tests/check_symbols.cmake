# SPDX-License-Identifier: MIT
# Fails unless the module's dynamic symbol table defines QuillformOrdinal and
# none of the twenty numbered functions' names (NAMES, separated by commas).
execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm -D failed on ${MODULE}")
endif()
if(NOT symbols MATCHES "[ \t]QuillformOrdinal\n")
  message(FATAL_ERROR "QuillformOrdinal is not exported")
endif()
string(REPLACE "," ";" names "${NAMES}")
list(LENGTH names count)
if(NOT count EQUAL 20)
  message(FATAL_ERROR "expected the twenty names, got: ${NAMES}")
endif()
foreach(name ${names})
  if(symbols MATCHES "[ \t]${name}\n")
    message(FATAL_ERROR "${name} is in the dynamic symbol table")
  endif()
endforeach()
