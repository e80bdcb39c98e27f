# The ".dts" shape file reader (the project's own layout) with its embedded material list.
zev_fuzz(fuzz_ShapeFile ShapeFileFuzz.cpp LIBS Actor)
