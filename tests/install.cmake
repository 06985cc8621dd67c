# Install the build into fresh prefixes, once with cmake --install and once with
# the Makefile's install target, and check that what lands there works.
#   -DBUILD=<build tree> -DSRC=<source tree> -DPREFIX=<scratch folder> -DVERSION=<x.y.z>

# Where the build puts the libraries and the header under a prefix: GNUInstallDirs' lib
# can be lib/<arch> on Debian, so it is read from the build's own cache.
file(STRINGS ${BUILD}/CMakeCache.txt libdir REGEX "^CMAKE_INSTALL_LIBDIR:")
file(STRINGS ${BUILD}/CMakeCache.txt includedir REGEX "^CMAKE_INSTALL_INCLUDEDIR:")
string(REGEX REPLACE "^[^=]*=" "" libdir "${libdir}")
string(REGEX REPLACE "^[^=]*=" "" includedir "${includedir}")
string(REGEX MATCH "^[0-9]+" major ${VERSION})

# check DIR: the program, its manual page, completions and licence under DIR, the program
# answering --version;
# the library, its header and its packages (tests/consumer/run.cmake builds against them)
function(check dir)
  set(lib ${libdir})
  foreach(f bin/ratapprox share/man/man1/ratapprox.1 ${includedir}/ratapprox/ratapprox.h
            share/bash-completion/completions/ratapprox share/zsh/vendor-completions/_ratapprox
            share/fish/vendor_completions.d/ratapprox.fish share/doc/ratapprox/LICENSE
            ${lib}/libratapprox.a ${lib}/libratapprox.so.${VERSION}
            ${lib}/cmake/ratapprox/ratapprox-config.cmake
            ${lib}/cmake/ratapprox/ratapprox-config-version.cmake
            ${lib}/cmake/ratapprox/ratapprox-targets.cmake ${lib}/pkgconfig/ratapprox.pc)
    if(NOT EXISTS ${dir}/${f})
      message(FATAL_ERROR "${dir}: ${f} was not installed")
    endif()
  endforeach()
  # The loader looks for the soname, the linker for the bare name: links, not copies.
  foreach(f libratapprox.so libratapprox.so.${major})
    if(NOT IS_SYMLINK ${dir}/${lib}/${f})
      message(FATAL_ERROR "${dir}: ${lib}/${f} is not a link to the versioned library")
    endif()
  endforeach()
  # The pkg-config file is written for each install: it must name this prefix, whichever
  # was installed before.
  file(STRINGS ${dir}/${lib}/pkgconfig/ratapprox.pc prefix REGEX "^prefix=")
  if(NOT prefix STREQUAL "prefix=${dir}")
    message(FATAL_ERROR "${dir}: ratapprox.pc says '${prefix}'")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SRC}/man/ratapprox.1
                          ${dir}/share/man/man1/ratapprox.1 RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${dir}: the installed manual page is not the project's")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SRC}/include/ratapprox/ratapprox.h
                          ${dir}/${includedir}/ratapprox/ratapprox.h RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${dir}: the installed header is not the project's")
  endif()
  execute_process(COMMAND ${dir}/bin/ratapprox --version OUTPUT_VARIABLE got
                  RESULT_VARIABLE rc TIMEOUT 20)
  if(NOT rc EQUAL 0 OR NOT got MATCHES "^ratapprox ${VERSION}\nLicense MIT")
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
