# Fuzz target of the window's input: text conversions and message records at the window procedure.
zev_fuzz(fuzz_WindowInput WindowInputFuzz.cpp LIBS Client)
