# Script text, and compiled script files, run by the interpreter (see ScriptEngineFuzz.h). These
# targets take the interpreter compiled once more, with an instruction budget
# (ZEV_INSTRUCTION_BUDGET), so that generated scripts that loop without end stop, and the script
# library's other parts as they are (all their objects, so that every class and built-in registers
# itself, as in zevscript). The seeds are the script-level tests, as text and compiled; the script
# text target also takes the language's tokens.
add_library(zev_fuzz_interpreter OBJECT ${PROJECT_SOURCE_DIR}/Script/Runtime/Interpreter.cpp)
target_compile_definitions(zev_fuzz_interpreter PUBLIC ZEV_INSTRUCTION_BUDGET)
target_link_libraries(zev_fuzz_interpreter PUBLIC ScriptParts)
zev_fuzz(fuzz_ScriptRun ScriptRunFuzz.cpp LIBS zev_fuzz_interpreter ScriptParts
  SEEDS ${PROJECT_SOURCE_DIR}/tests/scripts GENERATED scripts DICT ${CMAKE_CURRENT_SOURCE_DIR}/ScriptRun.dict)
zev_fuzz(fuzz_CodeBlockRun CodeBlockRunFuzz.cpp LIBS zev_fuzz_interpreter ScriptParts
  SEEDS ${PROJECT_SOURCE_DIR}/fuzz/corpus/fuzz_CodeBlock GENERATED compiled)
