# Helpers that give every engine library, test program, benchmark and fuzz target the same shape.

# zev_folder_sources(<variable> <folder> <pattern> [<sub-folder>...])
# The files matching pattern in folder and its sub-folders, less those of any sub-folder that is a
# library or program of its own: one with a CMakeLists.txt of its own (added by add_subdirectory),
# or one of the sub-folders given after the pattern (a program that the folder's CMakeLists.txt
# builds apart). A library's other sub-folders only sort its files by concern.
function(zev_folder_sources variable folder pattern)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/${pattern})
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${folder}/*/CMakeLists.txt)
  set(own_folders)
  foreach(list_file IN LISTS own_lists)
    get_filename_component(own_folder ${list_file} DIRECTORY)
    list(APPEND own_folders ${own_folder})
  endforeach()
  foreach(apart IN LISTS ARGN)
    list(APPEND own_folders ${folder}/${apart})
  endforeach()
  set(kept)
  foreach(file IN LISTS found)
    set(own OFF)
    foreach(own_folder IN LISTS own_folders)
      string(FIND "${file}" "${own_folder}/" at)
      if(at EQUAL 0)
        set(own ON)
      endif()
    endforeach()
    if(NOT own)
      list(APPEND kept ${file})
    endif()
  endforeach()
  set(${variable} ${kept} PARENT_SCOPE)
endfunction()

# zev_library(<name> [DEPS <target>...] [SYSTEM <target>...])
# A static library from every .cpp of the current folder and its sub-folders (see
# zev_folder_sources). Sources are included from the tree's root: #include "Common/Memory.h".
function(zev_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM" ${ARGN})
  zev_folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  if(NOT sources)
    # A folder whose code has not landed yet: a library of its dependencies only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM})
endfunction()

# zev_test(<library> [LIBS <target>...] [APART <sub-folder>...])
# One GoogleTest program per library, from every .cpp of tests/<library>/ and its sub-folders (see
# zev_folder_sources) but the APART ones, registered with CTest. The fixtures at the top of the
# folder, which the sub-folders' tests share, are found by their bare names.
# zev_test_program(<target>): a test program builds by default unless ZEV_DEFAULT_TESTS names
# others (an optimised tree builds just the programs that start the client and the stand-ins); its
# tests carry the program's name as their label, so `ctest -L` runs one program's tests.
function(zev_test_program target)
  if(ZEV_DEFAULT_TESTS AND NOT target IN_LIST ZEV_DEFAULT_TESTS)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endfunction()

function(zev_test library)
  cmake_parse_arguments(ARG "" "" "LIBS;APART" ${ARGN})
  zev_folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR} *.cpp ${ARG_APART})
  if(NOT sources)
    return()
  endif()
  set(target test_${library})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${library} ${ARG_LIBS} zev_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  zev_test_program(${target})
  # Tests that read the bundled content or fixtures find the tree as ZEV_SOURCE_DIR (zev_test_support).
  gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "ZEV_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS ${target})
endfunction()

# zev_bench(<name> <source> LIBS <target>...)
function(zev_bench name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# zev_fuzz(<name> <source> LIBS <target>... [SEEDS <folder>...] [GENERATED <kind>...] [DICT <file>])
# With clang the target is a libFuzzer program, and its test fuzzes for ZEV_FUZZ_SECONDS from the
# seeds in fuzz/corpus/<name>/, in the SEEDS folders and in the generated seed folders of the
# GENERATED kinds ("scripts", "compiled", "packages": see fuzz/MakeFuzzSeeds.cpp), on inputs of up
# to ZEV_FUZZ_MAX_LEN bytes (new inputs go to the build tree, never into the seeds), with the
# tokens of the DICT file when one is given. With g++ it links a small driver, and its test runs
# every seed once under the sanitizers.
function(zev_fuzz name source)
  cmake_parse_arguments(ARG "" "DICT" "LIBS;SEEDS;GENERATED" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(NOT EXISTS ${corpus})
    set(corpus)
  endif()
  list(APPEND corpus ${ARG_SEEDS})
  foreach(kind IN LISTS ARG_GENERATED)
    list(APPEND corpus ${ZEV_FUZZ_GENERATED_SEEDS}/${kind})
    add_dependencies(${name} fuzz_seeds)
  endforeach()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(work ${CMAKE_BINARY_DIR}/fuzz-work/${name})
    file(MAKE_DIRECTORY ${work})
    set(dictionary)
    if(ARG_DICT)
      set(dictionary -dict=${ARG_DICT})
    endif()
    add_test(NAME fuzz_run_${name}
      COMMAND ${name} -max_total_time=${ZEV_FUZZ_SECONDS} -max_len=${ZEV_FUZZ_MAX_LEN} -rss_limit_mb=2048 -timeout=10
        ${dictionary} ${work} ${corpus})
  else()
    target_link_libraries(${name} PRIVATE zev_fuzz_driver)
    add_test(NAME fuzz_corpus_${name} COMMAND ${name} ${corpus})
  endif()
  if(TARGET fuzz_all)
    add_dependencies(fuzz_all ${name})
  endif()
endfunction()

# The libraries whose class records register themselves from static records that nothing else
# references, for scripts (and the network, by class id) to create by name.
set(ZEV_CLASS_LIBRARIES Script Input GrafX UI Network Messenger Scene Actor GamePlay GameView HUD Landscape
  Lighting Effects
  CACHE INTERNAL "")

# zev_link_whole(<target> <library>...)
# Links the libraries whole into the program, so that every class record they hold is in it
# whatever the optimiser keeps of the program's own references (the client program, and the test
# programs and tools that create classes from script or number the client's classes). The
# libraries' own link interfaces follow normally.
function(zev_link_whole target)
  set(archives)
  foreach(library IN LISTS ARGN)
    list(APPEND archives $<TARGET_FILE:${library}>)
  endforeach()
  target_link_options(${target} PRIVATE LINKER:--whole-archive ${archives} LINKER:--no-whole-archive)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# zev_sample_file(<prefix> <generated folder> <output> COMMAND <tool> <argument>... [DEPENDS <file>...])
# One sample content file written by a content tool into the build's own tree (never into the
# sources): the command runs once the output's folder exists, again whenever the tool or a DEPENDS
# file changes, and the output joins the caller's lists <prefix>_outputs (full paths, for the
# tool's target) and <prefix>_files (paths under content/, which a test compares with the kept
# files). Tools call it from macros, so the lists are those of their own CMakeLists.txt.
function(zev_sample_file prefix generated output)
  cmake_parse_arguments(ARG "" "" "COMMAND;DEPENDS" ${ARGN})
  get_filename_component(folder ${generated}/${output} DIRECTORY)
  list(GET ARG_COMMAND 0 tool)
  add_custom_command(OUTPUT ${generated}/${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${ARG_COMMAND}
    DEPENDS ${tool} ${ARG_DEPENDS}
    COMMENT "${tool} ${output}" VERBATIM)
  set(${prefix}_outputs ${${prefix}_outputs} ${generated}/${output} PARENT_SCOPE)
  set(${prefix}_files ${${prefix}_files} ${output} PARENT_SCOPE)
endfunction()
