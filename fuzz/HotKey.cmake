# Fuzz target of the hot-key files, the player's and the default one.
zev_fuzz(fuzz_HotKeyTable HotKeyTableFuzz.cpp LIBS GamePlay)
