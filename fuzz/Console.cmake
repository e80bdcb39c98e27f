zev_fuzz(fuzz_ConsoleTypes ConsoleTypesFuzz.cpp LIBS Script)
