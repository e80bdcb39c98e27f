# Bitmap decoding through the stream bridges against the libraries' own memory decoding, and mip
# chain building against memcpy and GLU.
find_package(OpenGL COMPONENTS OpenGL EGL)
zev_bench(bench_Bitmap BitmapBench.cpp LIBS GrafX)
if(TARGET OpenGL::EGL AND TARGET OpenGL::GLU AND TARGET OpenGL::OpenGL)
  target_link_libraries(bench_Bitmap PRIVATE OpenGL::OpenGL OpenGL::EGL OpenGL::GLU)
  target_compile_definitions(bench_Bitmap PRIVATE ZEV_BENCH_GLU=1)
endif()
