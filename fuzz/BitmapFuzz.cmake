# One fuzz target per bitmap file reader.
foreach(reader DBM BM8 BMP PNG JPEG GIF RIFF)
  zev_fuzz(fuzz_Bitmap${reader} Bitmap${reader}Fuzz.cpp LIBS GrafX)
endforeach()
# libFuzzer guides itself by the coverage of the code under test: instrument the readers too.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND TARGET GrafX)
  target_compile_options(GrafX PRIVATE -fsanitize=fuzzer-no-link)
endif()
