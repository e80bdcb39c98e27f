# The terrain file reader, the terrain block's ghost update, the sky's and the sun's updates, and the
# water block's update with the client object list's water section.
zev_fuzz(fuzz_TerrainFile TerrainFileFuzz.cpp LIBS Landscape)
zev_fuzz(fuzz_TerrainUpdate TerrainUpdateFuzz.cpp LIBS Landscape)
zev_fuzz(fuzz_SkyUpdate SkyUpdateFuzz.cpp LIBS Landscape)
zev_fuzz(fuzz_WaterUpdate WaterUpdateFuzz.cpp LIBS Landscape)
