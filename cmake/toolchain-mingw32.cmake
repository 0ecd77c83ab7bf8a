# SPDX-License-Identifier: MIT
# Cross build for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686).
#
#   cmake -S . -B build/windows32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake
#
# The project adds -msse2 -mfpmath=sse for this target, so that doubles are
# computed in SSE registers as on x64 rather than on the x87 unit. Debian's
# wine32 runs 32-bit programs through the plain wine command.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUILLFORM_MINGW_TRIPLE i686-w64-mingw32)
set(QUILLFORM_WINE_NAMES wine)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
