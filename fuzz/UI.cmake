# The profile bitmap cut over arbitrary pixels.
zev_fuzz(fuzz_BitmapArray BitmapArrayFuzz.cpp LIBS UI)
