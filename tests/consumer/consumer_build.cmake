# SPDX-License-Identifier: MIT
# Builds the consumer program against the library found under a prefix and
# runs it, in the way an outside project would:
#   consumer_with_cmake(prefix work)       find_package(Quillform) from the prefix;
#   consumer_with_pkg_config(prefix work)  pkg-config --cflags --libs quillform,
#                                          with the .pc file found under the prefix.
# Reads CONSUMER_SOURCE_DIR, CXX, CXX_FLAGS and SANITIZE.

function(consumer_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

function(consumer_flags out)
  set(flags "${CXX_FLAGS}")
  if(SANITIZE)
    string(APPEND flags " -fsanitize=${SANITIZE}")
  endif()
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

function(consumer_with_cmake prefix work)
  consumer_flags(flags)
  consumer_run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${work}/build
               -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
               "-DCMAKE_CXX_FLAGS=${flags}")
  consumer_run(${CMAKE_COMMAND} --build ${work}/build)
  consumer_run(${work}/build/consumer)
endfunction()

function(consumer_with_pkg_config prefix work)
  file(GLOB_RECURSE pc_files ${prefix}/*/quillform.pc)
  list(LENGTH pc_files n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "expected one quillform.pc under ${prefix}, found: ${pc_files}")
  endif()
  get_filename_component(pc_dir ${pc_files} DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} ${pc_dir})

  # The prefix it names is where it lies now, not where it was configured.
  execute_process(COMMAND pkg-config --variable=prefix quillform
                  OUTPUT_VARIABLE pc_prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not find quillform in ${pc_dir}")
  endif()
  file(REAL_PATH ${pc_prefix} pc_prefix)
  file(REAL_PATH ${prefix} real_prefix)
  if(NOT pc_prefix STREQUAL real_prefix)
    message(FATAL_ERROR "quillform.pc names the prefix ${pc_prefix}, not ${real_prefix}")
  endif()

  execute_process(COMMAND pkg-config --cflags --libs quillform
                  OUTPUT_VARIABLE pc_flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config --cflags --libs quillform failed")
  endif()
  separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
  consumer_flags(flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  file(MAKE_DIRECTORY ${work})
  consumer_run(${CXX} -std=c++17 ${flags} ${CONSUMER_SOURCE_DIR}/main.cpp ${pc_flags}
               -o ${work}/consumer)
  # The libraries' folder, as pkg-config gives it, for the loader.
  execute_process(COMMAND pkg-config --variable=libdir quillform
                  OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
  consumer_run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${work}/consumer)
endfunction()
