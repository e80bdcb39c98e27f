# The player's ghost update reader and its control-state reader.
zev_fuzz(fuzz_PlayerUpdate PlayerUpdateFuzz.cpp LIBS GamePlay)
