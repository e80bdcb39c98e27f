# Text drawing (glyphs per second, draws per run) on Mesa offscreen, and text measuring throughput.
zev_bench(bench_Text TextBench.cpp LIBS GrafX)
