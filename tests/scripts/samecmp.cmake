# Before samecmp.spt runs: two sources are compiled by a first run, then rewritten and given the
# very time of their compiled files, as a rewrite within one tick of a coarse clock would leave them.
file(WRITE ${WORK}/Data/fresh.spt "echo(\"fresh.spt, first version\");\n")
file(WRITE ${WORK}/Data/broken.spt "echo(\"broken.spt, first version\");\n")
execute_process(COMMAND ${RUNNER} -e "exec(\"Data/fresh.spt\"); exec(\"Data/broken.spt\");"
  WORKING_DIRECTORY ${WORK} OUTPUT_QUIET RESULT_VARIABLE first)
if(NOT first EQUAL 0 OR NOT EXISTS ${WORK}/Data/fresh.spt.cmp OR NOT EXISTS ${WORK}/Data/broken.spt.cmp)
  message(FATAL_ERROR "samecmp: the first run left no compiled files")
endif()
file(WRITE ${WORK}/Data/fresh.spt "echo(\"fresh.spt, second version\");\n")
file(WRITE ${WORK}/Data/broken.spt "echo(\"broken.spt, second version\" ;\n")
foreach(name fresh broken)
  execute_process(COMMAND touch -r ${WORK}/Data/${name}.spt.cmp ${WORK}/Data/${name}.spt RESULT_VARIABLE touched)
  if(NOT touched EQUAL 0)
    message(FATAL_ERROR "samecmp: cannot set the time of ${name}.spt")
  endif()
endforeach()
