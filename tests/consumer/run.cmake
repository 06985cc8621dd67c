# Install the build into a scratch prefix and use it as a separate project would: build
# tests/consumer (and the example of README.md's "Using it from C++") with find_package,
# compile main.cpp once more through pkg-config, and run each of them.
#   -DBUILD=<build tree> -DSRC=<source tree> -DPREFIX=<scratch prefix> -DWORK=<scratch folder>
#   -DLIBDIR=<CMAKE_INSTALL_LIBDIR> -DCXX=<compiler> -DGENERATOR=<CMake generator>
#   -DPKG_CONFIG=<pkg-config> -DLINKFLAGS=<the build's sanitizer link options, or empty>
# LINKFLAGS: a library built with a sanitizer needs its runtime in the program that
# loads it, so the consumer is linked with the same options as the build's own programs.

# run(NAME COMMAND...): COMMAND must exit 0; its output is shown in the test's log.
function(run name)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc
                  TIMEOUT 120)
  message(STATUS "${name}:\n${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name} failed: ${rc}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${PREFIX} ${WORK})
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX})

# The example: the section's first code block, fenced or indented by four spaces. The
# regular expressions work on the whole text, not on a list of lines, since C++'s
# semicolons would split a CMake list.
file(READ ${SRC}/README.md readme)
string(FIND "${readme}" "\n## Using it from C++\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md has no section \"## Using it from C++\"")
endif()
math(EXPR at "${at} + 1")
string(SUBSTRING "${readme}" ${at} -1 section)
string(FIND "${section}" "\n## " end)
string(SUBSTRING "${section}" 0 ${end} section)  # to the end of the file where end is -1
string(REGEX MATCH "\n```[^\n]*\n[^`]*\n```" fenced "${section}")
string(REGEX MATCH "\n\n    [^\n]*\n(    [^\n]*\n|\n)*" indented "${section}")
string(FIND "${section}" "${fenced}" fencedat)
string(FIND "${section}" "${indented}" indentedat)
if(fenced AND (NOT indented OR fencedat LESS indentedat))
  string(REGEX REPLACE "^\n```[^\n]*\n(.*)```$" "\\1" example "${fenced}")
elseif(indented)
  string(REGEX REPLACE "\n    " "\n" example "${indented}")
else()
  message(FATAL_ERROR "README.md's \"Using it from C++\" has no code block")
endif()
file(WRITE ${WORK}/example.cpp "${example}")

run("consumer configure" ${CMAKE_COMMAND} -S ${SRC}/tests/consumer -B ${WORK}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${PREFIX}
    -DCMAKE_EXE_LINKER_FLAGS=${LINKFLAGS} -DEXAMPLE=${WORK}/example.cpp)
# find_package must have taken the scratch prefix's package, not one installed elsewhere.
file(STRINGS ${WORK}/build/CMakeCache.txt found REGEX "^ratapprox_DIR:")
if(NOT found STREQUAL "ratapprox_DIR:PATH=${PREFIX}/${LIBDIR}/cmake/ratapprox")
  message(FATAL_ERROR "find_package(ratapprox) found '${found}', not the one in ${PREFIX}")
endif()
run("consumer build" ${CMAKE_COMMAND} --build ${WORK}/build --parallel 3)
run("consumer" ${WORK}/build/consumer)
run("consumer_static" ${WORK}/build/consumer_static)
run("example" ${WORK}/build/example)
if(NOT out MATCHES "^3 & 16/113\n")
  message(FATAL_ERROR "the README's example should print \"3 & 16/113\" first")
endif()

# pkg-config searches PKG_CONFIG_PATH before its own folders, where gmpxx.pc is.
set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIBDIR}/pkgconfig)
run("pkg-config --cflags --libs ratapprox" ${PKG_CONFIG} --cflags --libs ratapprox)
if(NOT out MATCHES "-I${PREFIX}/include")
  message(FATAL_ERROR "pkg-config does not point at ${PREFIX}/include")
endif()
separate_arguments(flags UNIX_COMMAND "${out} ${LINKFLAGS}")
run("pkg-config build" ${CXX} -std=c++20 ${SRC}/tests/consumer/main.cpp ${flags}
    -o ${WORK}/pkgconsumer)
# The shared library is in no folder the loader searches by itself.
run("pkg-config consumer" ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${PREFIX}/${LIBDIR}
    ${WORK}/pkgconsumer)

file(REMOVE_RECURSE ${PREFIX} ${WORK})
