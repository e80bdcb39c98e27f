# Math routines: the matrix multiply variants against each other and against Eigen, and the
# normalise throughput. Eigen is a benchmark peer only; nothing of the engine links it.
find_package(Eigen3 3.3 REQUIRED NO_MODULE)
zev_bench(bench_Math MathBench.cpp LIBS Math Eigen3::Eigen)
