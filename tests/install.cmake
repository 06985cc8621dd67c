# Install the built program into fresh prefixes, once with cmake --install and once with
# the Makefile's install target, and check that what lands there works.
#   -DBUILD=<build tree> -DSRC=<source tree> -DPREFIX=<scratch folder> -DVERSION=<x.y.z>

# check DIR: the program and its manual page under DIR, the program answering --version
function(check dir)
  foreach(f bin/ratapprox share/man/man1/ratapprox.1)
    if(NOT EXISTS ${dir}/${f})
      message(FATAL_ERROR "${dir}: ${f} was not installed")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SRC}/man/ratapprox.1
                          ${dir}/share/man/man1/ratapprox.1 RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${dir}: the installed manual page is not the project's")
  endif()
  execute_process(COMMAND ${dir}/bin/ratapprox --version OUTPUT_VARIABLE got
                  RESULT_VARIABLE rc TIMEOUT 20)
  if(NOT rc EQUAL 0 OR NOT got STREQUAL "ratapprox ${VERSION}\n")
    message(FATAL_ERROR "${dir}/bin/ratapprox --version: exit ${rc}, printed '${got}'")
  endif()
endfunction()

file(REMOVE_RECURSE ${PREFIX})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}/cmake
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
check(${PREFIX}/cmake)

find_program(MAKE NAMES make gmake)
if(MAKE)
  # BUILD points the Makefile at this build tree, where everything is already built.
  execute_process(COMMAND ${MAKE} -s -C ${SRC} install BUILD=${BUILD} PREFIX=${PREFIX}/make
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "make install failed: ${rc}")
  endif()
  check(${PREFIX}/make)
endif()

file(REMOVE_RECURSE ${PREFIX})
