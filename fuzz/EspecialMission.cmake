# Fuzz target of the special mission file, one number a line.
zev_fuzz(fuzz_EspecialMission EspecialMissionFuzz.cpp LIBS GamePlay)
