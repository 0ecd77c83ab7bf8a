# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix, then builds and runs the consumer
# program against it, through find_package (HOW=cmake) or pkg-config
# (HOW=pkg-config).
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/consumer_build.cmake)

consumer_run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
if(HOW STREQUAL "pkg-config")
  consumer_with_pkg_config(${prefix} ${WORK_DIR}/pkg-config)
else()
  consumer_with_cmake(${prefix} ${WORK_DIR})
endif()
