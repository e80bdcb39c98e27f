# The path table of a connection's start block, and the world objects' ghost updates (mission
# area, markers, static and dynamic objects, spawn circles).
zev_fuzz(fuzz_PathStartBlock PathStartBlockFuzz.cpp LIBS GamePlay)
zev_fuzz(fuzz_WorldObjectUpdate WorldObjectUpdateFuzz.cpp LIBS GamePlay)
