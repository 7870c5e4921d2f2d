# The demo's picture as scripts/run-demo takes it without a display: the host under Xvfb on the
# sample project, with a copy of the registry seed, writes a PNG and exits 0.
file(REMOVE_RECURSE ${WORK})
file(COPY ${EXAMPLES}/registry/ DESTINATION ${WORK}/registry)
set(shot ${WORK}/demo.png)
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1000x640x24" ${HOST} --registry ${WORK}/registry --demo-shot ${shot}
                        ${EXAMPLES}/Demo.dpr ${EXAMPLES}/Shapes.pas
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "veltrane-host --demo-shot exited with ${status}")
endif()
if(NOT EXISTS ${shot})
  message(FATAL_ERROR "no picture at ${shot}")
endif()
file(READ ${shot} signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${shot} is not a PNG: ${signature}")
endif()
