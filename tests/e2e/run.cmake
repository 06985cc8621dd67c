# Run PROG as a user would from a shell pipe and compare what it writes, byte for byte.
#   CASE.in      standard input (absent: /dev/null)
#   CASE.args    the arguments, one a line
#   CASE.out     the whole standard output expected
#   CASE.err     the whole standard error expected (absent: it must be empty)
#   CASE.status  the exit status expected (absent: 0)
set(args "")
if(EXISTS ${CASE}.args)
  file(STRINGS ${CASE}.args args)
endif()
set(input /dev/null)
if(EXISTS ${CASE}.in)
  set(input ${CASE}.in)
endif()
set(status 0)
if(EXISTS ${CASE}.status)
  file(STRINGS ${CASE}.status status)
endif()
set(wanterr "")
if(EXISTS ${CASE}.err)
  file(READ ${CASE}.err wanterr)
endif()
execute_process(COMMAND ${PROG} ${args} INPUT_FILE ${input}
                OUTPUT_VARIABLE got ERROR_VARIABLE goterr RESULT_VARIABLE rc TIMEOUT 20)
file(READ ${CASE}.out want)
if(NOT rc STREQUAL status OR NOT got STREQUAL want OR NOT goterr STREQUAL wanterr)
  message(FATAL_ERROR "exit ${rc} (want ${status})\n--- want\n${want}--- got\n${got}"
                      "--- want on stderr\n${wanterr}--- got on stderr\n${goterr}")
endif()
