# Script text into the scanner, parser and code generator.
zev_fuzz(fuzz_ScriptCompiler ScriptCompilerFuzz.cpp LIBS Script GENERATED scripts)
