# The interior surface pass on a generated level of about 5,000 surfaces: the visible-surface list
# plus the batch loop on the CPU per frame, the emitter's vertex rate against memcpy of the same
# 32-byte vertices, and the frame drawn on Mesa.
zev_bench(bench_InteriorRender ${CMAKE_CURRENT_SOURCE_DIR}/InteriorRenderBench.cpp LIBS Indoor zevinterior_description)
