# The mission lighting cache file reader.
zev_fuzz(fuzz_MissionLighting MissionLightingFuzz.cpp LIBS Lighting)
