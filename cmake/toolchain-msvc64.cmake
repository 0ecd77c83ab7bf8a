# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with the Visual C++ ABI, with Debian's clang
# and lld-link (see toolchain-msvc-common.cmake), for the library and for a
# host alike:
#
#   cmake -S . -B build/msvc64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-msvc64.cmake
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(QUILLFORM_MSVC_TRIPLE x86_64-pc-windows-msvc)
set(QUILLFORM_MSVC_MACHINE i386:x86-64)
set(QUILLFORM_WINE_NAMES wine64 wine)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-msvc-common.cmake)
