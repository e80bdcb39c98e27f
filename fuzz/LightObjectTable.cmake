# The light-object data file reader.
zev_fuzz(fuzz_LightObjectTable LightObjectTableFuzz.cpp LIBS Lighting)
