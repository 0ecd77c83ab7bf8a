# SPDX-License-Identifier: MIT
# Cross build for 32-bit Windows with the Visual C++ ABI, with Debian's clang
# and lld-link (see toolchain-msvc-common.cmake), for the library and for a
# host alike:
#
#   cmake -S . -B build/msvc32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-msvc32.cmake
#
# Doubles are computed in SSE2 registers (-msse2 -mfpmath=sse), as on x64,
# never on the x87 unit; members are __thiscall, as Visual C++ makes them.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUILLFORM_MSVC_TRIPLE i686-pc-windows-msvc)
set(QUILLFORM_MSVC_MACHINE i386)
set(QUILLFORM_WINE_NAMES wine)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-msvc-common.cmake)
