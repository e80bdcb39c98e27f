# The terrain file reader, the terrain block's ghost update, and the sky's and the sun's updates.
zev_fuzz(fuzz_TerrainFile TerrainFileFuzz.cpp LIBS Landscape)
zev_fuzz(fuzz_TerrainUpdate TerrainUpdateFuzz.cpp LIBS Landscape)
zev_fuzz(fuzz_SkyUpdate SkyUpdateFuzz.cpp LIBS Landscape)
