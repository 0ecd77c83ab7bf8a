# SPDX-License-Identifier: MIT
# What the 64-bit and the 32-bit Windows toolchain files share. Each sets
# CMAKE_SYSTEM_PROCESSOR, QUILLFORM_MINGW_TRIPLE and QUILLFORM_WINE_NAMES,
# then includes this file.
#
# The posix thread flavour of the compiler, so that <thread> and <mutex> are
# there for tests. The C and C++ runtimes and the thread library are linked
# statically, so each DLL and executable needs only Windows' own DLLs (and
# the project's) beside it.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${QUILLFORM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLFORM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLFORM_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${QUILLFORM_MINGW_TRIPLE}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${QUILLFORM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Tests run under wine when it is there.
find_program(QUILLFORM_WINE NAMES ${QUILLFORM_WINE_NAMES})
if(QUILLFORM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLFORM_WINE})
endif()
