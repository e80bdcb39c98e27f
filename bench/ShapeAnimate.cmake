# Animating 200 instances of the sample figure with two threads each, against a plain loop that
# slerps the same keys into node matrices.
zev_bench(bench_ShapeAnimate ShapeAnimateBench.cpp LIBS Actor zevshape_description)
target_compile_definitions(bench_ShapeAnimate PRIVATE ZEV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
