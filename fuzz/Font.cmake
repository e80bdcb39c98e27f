# The ".fnt" font cache file reader.
zev_fuzz(fuzz_FontFile FontFileFuzz.cpp LIBS GrafX)
