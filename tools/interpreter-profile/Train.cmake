# Runs the training scripts through the counting zevscript (RUNNER), which adds its counts to
# PROFILE at each exit; the old counts are removed first. What the scripts print, and how they end,
# does not matter here: the test suite checks that.
file(REMOVE ${PROFILE})
execute_process(COMMAND ${RUNNER} ${WORKLOADS} OUTPUT_QUIET ERROR_QUIET)
foreach(script IN LISTS SCRIPTS)
  get_filename_component(dir ${script} DIRECTORY)
  get_filename_component(file ${script} NAME)
  execute_process(COMMAND ${RUNNER} ${file} WORKING_DIRECTORY ${dir} OUTPUT_QUIET ERROR_QUIET)
endforeach()
if(NOT EXISTS ${PROFILE})
  message(FATAL_ERROR "The training runs left no profile in ${PROFILE}")
endif()
