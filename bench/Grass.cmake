# Grass: one frame's quads for a 20,000-item field with the quadtree culled against the view and
# with every item tested, and the seeded placement of 10,000 items against a flat and a patchy ground.
zev_bench(bench_Grass ${CMAKE_CURRENT_SOURCE_DIR}/GrassBench.cpp LIBS Landscape)
