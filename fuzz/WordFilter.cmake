# Fuzz target of the bad-word and bad-name files, and of masking texts against what they list.
zev_fuzz(fuzz_WordFilter WordFilterFuzz.cpp LIBS GamePlayInterface)
