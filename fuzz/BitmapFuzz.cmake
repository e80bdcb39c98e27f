# One fuzz target per bitmap file reader; the image readers share one source.
foreach(reader DBM BM8 BMP PNG JPEG GIF)
  zev_fuzz(fuzz_Bitmap${reader} BitmapReaderFuzz.cpp LIBS GrafX)
  target_compile_definitions(fuzz_Bitmap${reader} PRIVATE BITMAP_READER=read${reader})
endforeach()
zev_fuzz(fuzz_BitmapRIFF BitmapRIFFFuzz.cpp LIBS GrafX)
