# SPDX-License-Identifier: MIT
# Makes the Debian packages of the build (cpack -G DEB), checks what each
# holds and depends on, unpacks them all into a scratch root (dpkg -x), and
# builds and runs the consumer program against that root through the CMake
# package and through pkg-config, and the unpacked quillview.
#
# Reads BUILD_DIR, WORK_DIR, CONSUMER_SOURCE_DIR, CXX, CXX_FLAGS, SANITIZE,
# RUNTIME (the runtime package's name), VERSION, QUILLVIEW (ON when the
# sample host is packaged).
include(${CONSUMER_SOURCE_DIR}/consumer_build.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/debs
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed (${rc}):\n${out}")
endif()

function(deb_field deb field out)
  execute_process(COMMAND dpkg-deb -f ${deb} ${field} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -f ${deb} ${field} failed")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(deb_files deb out)
  execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -c ${deb} failed")
  endif()
  set(${out} "${listing}" PARENT_SCOPE)
endfunction()

# What a package must and must not hold (regular expressions on its listing),
# and whom it must depend on.
function(check_package name)
  cmake_parse_arguments(arg "" "" "HOLDS;LACKS;DEPENDS" ${ARGN})
  file(GLOB deb ${WORK_DIR}/debs/${name}_${VERSION}_*.deb)
  if(NOT deb)
    message(FATAL_ERROR "no package ${name}_${VERSION}_*.deb made")
  endif()
  deb_files(${deb} listing)
  foreach(re ${arg_HOLDS})
    if(NOT listing MATCHES "${re}")
      message(FATAL_ERROR "${name} holds nothing matching ${re}:\n${listing}")
    endif()
  endforeach()
  foreach(re ${arg_LACKS})
    if(listing MATCHES "${re}")
      message(FATAL_ERROR "${name} holds ${CMAKE_MATCH_0}, which belongs elsewhere")
    endif()
  endforeach()
  deb_field(${deb} Depends depends)
  foreach(re ${arg_DEPENDS})
    if(NOT depends MATCHES "${re}")
      message(FATAL_ERROR "${name} does not depend on ${re}: Depends: ${depends}")
    endif()
  endforeach()
  consumer_run(dpkg-deb -x ${deb} ${WORK_DIR}/root)
endfunction()

# The runtime: the libraries under their SONAMEs; what the binaries need of
# the system, found by dpkg-shlibdeps (C library, GL, GLU).
check_package(${RUNTIME}
  HOLDS "/lib/libquillform\\.so\\.1 " "/lib/libquillform_framework\\.so\\.1 " "/doc/[^/\n]+/LICENSE\n"
  LACKS "/include/" "\\.a\n" "libquillform\\.so " "/bin/"
  DEPENDS "(^|, )libc6 " "libglu1" "libopengl0|libgl1")
check_package(libquillform-dev
  HOLDS "/include/quillform/quillform\\.h\n" "/include/quillform/framework\\.h\n"
        "/cmake/Quillform/QuillformConfig\\.cmake\n" "/pkgconfig/quillform\\.pc\n"
        "/libquillform_imports\\.a\n" "/libquillform\\.so -> "
  LACKS "\\.so\\.1\\.[0-9.]+\n" "/bin/"
  DEPENDS "(^|, )${RUNTIME} \\(= ${VERSION}\\)")
if(QUILLVIEW)
  check_package(quillview
    HOLDS "/bin/quillview\n" "/doc/quillview/COPYING\n" "/drawings/bracket\\.dxf\n"
          "/drawings/plate_array\\.dxf\n"
    LACKS "/lib/libquillform" "/include/"
    DEPENDS "(^|, )${RUNTIME} \\(= ${VERSION}\\)" "libdxflib" "libpng")
endif()

set(prefix ${WORK_DIR}/root/usr)
consumer_with_cmake(${prefix} ${WORK_DIR}/cmake)
consumer_with_pkg_config(${prefix} ${WORK_DIR}/pkg-config)

if(QUILLVIEW)
  execute_process(COMMAND ${prefix}/bin/quillview render -o ${WORK_DIR}/bracket.png
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "layer OUTLINE: 1 groups, 4 lines, 4 arcs")
    message(FATAL_ERROR "the unpacked quillview failed (${rc}): ${err}\n${out}")
  endif()
endif()
