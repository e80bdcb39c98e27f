# Collision: box-box Distance and Intersect of the pair state in random poses against a closed-form
# separating-axis test, and clipped-polygon-list throughput against six planes.
zev_bench(bench_Collision CollisionBench.cpp LIBS Scene)
