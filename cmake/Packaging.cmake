# SPDX-License-Identifier: MIT
# Debian packages, one per install component (cpack -G DEB in the build
# tree):
#   libquillformN    the module and the framework (N: the SONAME's number)
#   libquillform-dev headers, CMake package, pkg-config file, import library
#   quillview        the sample host and its drawings, under the GNU GPL
# Each package's dependencies on system libraries come from its binaries
# (dpkg-shlibdeps); the development package and quillview depend on the
# runtime package of the same version.
set(CPACK_PACKAGE_NAME quillform)
set(CPACK_PACKAGE_VENDOR "The Quillform developers")
set(CPACK_PACKAGE_CONTACT "The Quillform developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_COMPONENTS_ALL runtime development)
if(QUILLFORM_BUILD_EXAMPLES)
  list(APPEND CPACK_COMPONENTS_ALL quillview)
endif()
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_COMPONENT_QUILLVIEW_DEPENDS runtime)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The project's own libraries are found in the build tree; the dependency
# on them is the one on the runtime package above.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
# The runtime package declares its libraries to dpkg (shlibs), for packages
# built against it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libquillform${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# The package summary (the description's first line) is the project's; each
# package adds its own paragraph.
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "The Quillform extension module and the host class framework it joins.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libquillform-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "Development files: headers, CMake package, pkg-config file and import library.")
set(CPACK_DEBIAN_QUILLVIEW_PACKAGE_NAME quillview)
set(CPACK_DEBIAN_QUILLVIEW_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_QUILLVIEW_DESCRIPTION
    "quillview, the sample host: reads DXF drawings through dxflib and draws them with the module. Under the GNU GPL, version 2 or later.")

# Windows: one ZIP per architecture and C++ ABI (cpack -G ZIP in the build
# tree), what a Windows host developer downloads: the DLLs in bin/, their
# import libraries in lib/, the headers and the CMake package.
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(_qf_arch x86)
  else()
    set(_qf_arch x64)
  endif()
  if(QUILLFORM_MSVC_ABI)
    set(_qf_abi msvc)
  else()
    set(_qf_abi mingw)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
  set(CPACK_PACKAGE_FILE_NAME quillform-${PROJECT_VERSION}-windows-${_qf_arch}-${_qf_abi})
endif()

include(CPack)
