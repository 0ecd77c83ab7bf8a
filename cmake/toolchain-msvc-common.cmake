# SPDX-License-Identifier: MIT
# What the 64-bit and the 32-bit Visual C++ ABI toolchain files share. Each
# sets CMAKE_SYSTEM_PROCESSOR, QUILLFORM_MSVC_TRIPLE, QUILLFORM_MSVC_MACHINE
# (llvm-dlltool's -m) and QUILLFORM_WINE_NAMES, then includes this file.
#
# It builds for the Visual C++ ABI (Microsoft's C++ names, class layout,
# virtual tables and __thiscall) with Debian's clang, lld-link and
# llvm-dlltool, and no Microsoft SDK:
#   - C++ headers: libc++'s (libc++-14-dev), which support this ABI; the C
#     and Windows headers: wine's (libwine-dev), with the small additions in
#     cmake/msvc/include; OpenGL's: Mesa's.
#   - The C runtime is Windows' msvcrt.dll. Import libraries for it and the
#     system DLLs are made here from the lists in cmake/msvc/lib, and the
#     pieces of the Visual C++ runtime that a link needs from
#     cmake/msvc/runtime (quillform_vcruntime.lib), into this build's
#     folder quillform-msvc-sdk/.
#   - No exceptions (-fno-exceptions): the library throws none.
# Doubles in SSE2 registers on both targets and no contraction into fused
# multiply-adds, for the library and for hosts alike, so results are the
# same bits as the other builds'.
set(CMAKE_SYSTEM_NAME Windows)

set(_qf_msvc ${CMAKE_CURRENT_LIST_DIR}/msvc)
find_program(QUILLFORM_CLANGXX NAMES clang++-14 clang++ REQUIRED)
find_program(QUILLFORM_CLANG NAMES clang-14 clang REQUIRED)
find_program(QUILLFORM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool REQUIRED)
find_program(QUILLFORM_LLVM_LIB NAMES llvm-lib-14 llvm-lib REQUIRED)
find_program(QUILLFORM_LLVM_AR NAMES llvm-ar-14 llvm-ar REQUIRED)
find_program(QUILLFORM_LLVM_RC NAMES llvm-rc-14 llvm-rc REQUIRED)
find_program(QUILLFORM_LLVM_OBJDUMP NAMES llvm-objdump-14 llvm-objdump REQUIRED)
find_program(QUILLFORM_LLD_LINK NAMES lld-link-14 lld-link REQUIRED)

set(CMAKE_C_COMPILER ${QUILLFORM_CLANG})
set(CMAKE_CXX_COMPILER ${QUILLFORM_CLANGXX})
set(CMAKE_C_COMPILER_TARGET ${QUILLFORM_MSVC_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${QUILLFORM_MSVC_TRIPLE})
set(CMAKE_RC_COMPILER ${QUILLFORM_LLVM_RC})
set(CMAKE_AR ${QUILLFORM_LLVM_AR} CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${QUILLFORM_LLVM_OBJDUMP} CACHE FILEPATH "")
set(CMAKE_LINKER ${QUILLFORM_LLD_LINK} CACHE FILEPATH "")
# The compiler checks compile without linking: a link needs the import
# libraries made below, which the checks' own folders do not have.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH ${_qf_msvc})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# ---------------------------------------------------------------------------
# Headers

execute_process(COMMAND ${QUILLFORM_CLANGXX} -print-resource-dir
                OUTPUT_VARIABLE _qf_resource OUTPUT_STRIP_TRAILING_WHITESPACE)
set(_qf_sdk ${CMAKE_BINARY_DIR}/quillform-msvc-sdk)
# Mesa's OpenGL headers through a folder of their own, so that the rest of
# the system's /usr/include stays out of the search.
file(MAKE_DIRECTORY ${_qf_sdk}/include)
foreach(_dir GL KHR)
  if(NOT EXISTS ${_qf_sdk}/include/${_dir})
    file(CREATE_LINK /usr/include/${_dir} ${_qf_sdk}/include/${_dir} SYMBOLIC)
  endif()
endforeach()
set(_qf_wine /usr/include/wine/wine)
foreach(_header ${_qf_wine}/msvcrt/math.h ${_qf_wine}/windows/windows.h
                /usr/lib/llvm-14/include/c++/v1/cmath /usr/include/GL/glu.h)
  if(NOT EXISTS ${_header})
    message(FATAL_ERROR "${_header} is missing: the Visual C++ ABI build needs Debian's "
                        "libwine-dev, libc++-14-dev and libglu1-mesa-dev")
  endif()
endforeach()

set(_qf_flags "-nostdinc -isystem /usr/lib/llvm-14/include/c++/v1 -isystem ${_qf_msvc}/include")
string(APPEND _qf_flags " -isystem ${_qf_wine}/msvcrt -isystem ${_qf_wine}/windows")
string(APPEND _qf_flags " -isystem ${_qf_sdk}/include -idirafter ${_qf_resource}/include")
# libc++ on its own for what the Visual C++ runtime would give (its <new>,
# <exception>, <typeinfo>); only its headers, so no libc++ library to link.
string(APPEND _qf_flags " -D_LIBCPP_NO_VCRUNTIME -D_LIBCPP_DISABLE_VISIBILITY_ANNOTATIONS -D_LIBCPP_NO_AUTO_LINK")
string(APPEND _qf_flags " -fno-exceptions -ffp-contract=off")
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
  string(APPEND _qf_flags " -msse2 -mfpmath=sse")
endif()
set(CMAKE_C_FLAGS_INIT "${_qf_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_qf_flags}")

# ---------------------------------------------------------------------------
# Import libraries and the runtime pieces, made once per build folder

set(_qf_lib ${_qf_sdk}/lib)
file(MAKE_DIRECTORY ${_qf_lib} ${_qf_sdk}/def ${_qf_sdk}/obj)
set(_qf_system_libs "")
foreach(_dll msvcrt kernel32 user32 gdi32 opengl32 glu32)
  set(_def ${_qf_msvc}/lib/${_dll}.def)
  set(_out ${_qf_lib}/${_dll}.lib)
  if(NOT EXISTS ${_out} OR ${_def} IS_NEWER_THAN ${_out})
    file(READ ${_def} _text)
    set(_kill "")
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
      # The symbols keep @N; the names looked up in the DLL do not (-k).
      set(_kill -k)
    else()
      string(REGEX REPLACE "@[0-9]+" "" _text "${_text}")
    endif()
    file(WRITE ${_qf_sdk}/def/${_dll}.def "${_text}")
    execute_process(COMMAND ${QUILLFORM_DLLTOOL} -m ${QUILLFORM_MSVC_MACHINE} ${_kill}
                            -d ${_qf_sdk}/def/${_dll}.def -l ${_out}
                    RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "llvm-dlltool could not make ${_out}")
    endif()
  endif()
  string(APPEND _qf_system_libs " \"${_out}\"")
endforeach()

set(_qf_runtime ${_qf_lib}/quillform_vcruntime.lib)
set(_qf_runtime_sources fltused new_delete type_info initializers dll_startup exe_startup)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
  list(APPEND _qf_runtime_sources uint64_division)
endif()
set(_qf_stale FALSE)
foreach(_src ${_qf_runtime_sources} initializers)
  if(NOT EXISTS ${_qf_runtime} OR ${_qf_msvc}/runtime/${_src}.cpp IS_NEWER_THAN ${_qf_runtime}
     OR ${CMAKE_CURRENT_LIST_FILE} IS_NEWER_THAN ${_qf_runtime})
    set(_qf_stale TRUE)
  endif()
endforeach()
if(_qf_stale)
  separate_arguments(_qf_flag_list UNIX_COMMAND "${_qf_flags}")
  set(_objects "")
  foreach(_src ${_qf_runtime_sources})
    set(_obj ${_qf_sdk}/obj/${_src}.obj)
    execute_process(COMMAND ${QUILLFORM_CLANGXX} --target=${QUILLFORM_MSVC_TRIPLE} ${_qf_flag_list}
                            -std=c++17 -O2 -D_DLL -Wall -Wextra -Wpedantic -Werror
                            -c ${_qf_msvc}/runtime/${_src}.cpp -o ${_obj}
                    RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "could not compile cmake/msvc/runtime/${_src}.cpp")
    endif()
    list(APPEND _objects ${_obj})
  endforeach()
  file(REMOVE ${_qf_runtime})
  execute_process(COMMAND ${QUILLFORM_LLVM_LIB} /out:${_qf_runtime} ${_objects}
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "llvm-lib could not make ${_qf_runtime}")
  endif()
endif()

# Every link takes the runtime pieces and the system import libraries; the
# objects' own request for msvcrt (the DLL C runtime, -D_DLL) is found in
# the same folder.
set(CMAKE_C_STANDARD_LIBRARIES "\"${_qf_runtime}\"${_qf_system_libs}" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "\"${_qf_runtime}\"${_qf_system_libs}" CACHE STRING "")
foreach(_kind EXE SHARED MODULE)
  # The compile flags reach the link line too, where clang has no use for
  # the header ones.
  set(CMAKE_${_kind}_LINKER_FLAGS_INIT "-Xlinker /libpath:${_qf_lib} -Wno-unused-command-line-argument")
endforeach()

# Tests run under wine when it is there.
find_program(QUILLFORM_WINE NAMES ${QUILLFORM_WINE_NAMES})
if(QUILLFORM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLFORM_WINE})
endif()
