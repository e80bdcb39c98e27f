# The terrain file reader and the terrain block's ghost update.
zev_fuzz(fuzz_TerrainFile TerrainFileFuzz.cpp LIBS Landscape)
zev_fuzz(fuzz_TerrainUpdate TerrainUpdateFuzz.cpp LIBS Landscape)
