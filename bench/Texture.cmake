# Texture cache hits against std::unordered_map, and releasing and restoring 1,000 textures on Mesa.
zev_bench(bench_Texture TextureBench.cpp LIBS GrafX)
