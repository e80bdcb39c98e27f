# Runs the training scripts through the counting zevscript (RUNNER), which adds its counts to
# PROFILE at each exit; the old counts are removed first. What the scripts print, and how they end,
# does not matter here: the test suite checks that.
file(REMOVE ${PROFILE})
# Each script runs in an empty folder of its own, so that what it writes stays in the build tree.
get_filename_component(work ${PROFILE} DIRECTORY)
set(work ${work}/training)
foreach(script IN LISTS SCRIPTS)
  get_filename_component(file ${script} NAME)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  file(COPY ${script} DESTINATION ${work})
  execute_process(COMMAND ${RUNNER} ${file} WORKING_DIRECTORY ${work} OUTPUT_QUIET ERROR_QUIET)
endforeach()
file(REMOVE_RECURSE ${work})
if(NOT EXISTS ${PROFILE})
  message(FATAL_ERROR "The training runs left no profile in ${PROFILE}")
endif()
