# Fuzz targets of the platform layer: terminal keys of the console window, and symbol lists.
zev_fuzz(fuzz_ConsoleInput ConsoleInputFuzz.cpp LIBS Platform)
zev_fuzz(fuzz_CrashSymbolList CrashSymbolListFuzz.cpp LIBS Platform)
