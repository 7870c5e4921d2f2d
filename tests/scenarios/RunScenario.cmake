# cmake -DTOOL=veltrane-script -DDIR=folder -DNAME=case -DSTATUS=0 -DOUT=prefix -P RunScenario.cmake
# TOOL is the command before the scenario's name, its words separated by "|". Runs DIR/NAME.scn
# from DIR, so that messages name the file as NAME.scn, and compares standard
# output with NAME.expected, the exit status with STATUS and, when NAME.stderr exists, standard
# error with it.
string(REPLACE "|" ";" tool "${TOOL}")
execute_process(COMMAND ${tool} ${NAME}.scn
                WORKING_DIRECTORY ${DIR}
                OUTPUT_FILE ${OUT}.stdout
                ERROR_FILE ${OUT}.stderr
                RESULT_VARIABLE status)

set(failures "")
function(compare actual expected what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${actual} ${expected}
                  RESULT_VARIABLE differs)
  if(differs)
    find_program(DIFF diff)
    if(DIFF)
      execute_process(COMMAND ${DIFF} -u ${expected} ${actual} OUTPUT_VARIABLE shown)
    else()
      file(READ ${actual} shown)
    endif()
    set(failures "${failures}${what} differs:\n${shown}\n" PARENT_SCOPE)
  endif()
endfunction()

compare(${OUT}.stdout ${DIR}/${NAME}.expected "standard output")
if(EXISTS ${DIR}/${NAME}.stderr)
  compare(${OUT}.stderr ${DIR}/${NAME}.stderr "standard error")
endif()
if(NOT status STREQUAL STATUS)
  file(READ ${OUT}.stderr errors)
  set(failures "${failures}exit status ${status}, expected ${STATUS}\n${errors}")
endif()
if(failures)
  # A plain message keeps the diff as it is; the fatal one only marks the failure.
  message("${failures}")
  message(FATAL_ERROR "${NAME}.scn failed")
endif()
