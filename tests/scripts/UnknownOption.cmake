# zevscript --bogus -e "echo(ran);" must exit with status 2, name the option and run nothing.
execute_process(COMMAND ${RUNNER} --bogus -e "echo(ran);" RESULT_VARIABLE status OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "zevscript --bogus exited with ${status}, not 2: ${out}${err}")
endif()
if(NOT err MATCHES "unknown option '--bogus'.*usage: zevscript" OR out MATCHES "ran")
  message(FATAL_ERROR "zevscript --bogus: unexpected output: ${out}${err}")
endif()
