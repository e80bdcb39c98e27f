# The ".fnt" font cache file reader and the bitmap-font sheet import.
zev_fuzz(fuzz_FontFile FontFileFuzz.cpp LIBS GrafX)
zev_fuzz(fuzz_BitmapFontImport BitmapFontImportFuzz.cpp LIBS GrafX)
