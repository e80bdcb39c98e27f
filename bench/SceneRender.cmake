# Scene graph: one frame's traversal, sort-tree build and translucent ordering over 5,000 boxes in
# zone 0, against a brute-force frustum test of every object.
zev_bench(bench_SceneRender SceneRenderBench.cpp LIBS Scene)
