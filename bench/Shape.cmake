# Loading the sample figure from a packaged entry against reading its bytes alone. The package is
# built with the tests' package writer, compiled in here (release trees build no test support).
zev_bench(bench_Shape ShapeBench.cpp LIBS Actor zevshape_description)
target_sources(bench_Shape PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/PackageWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/TempDir.cpp)
target_include_directories(bench_Shape PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(bench_Shape PRIVATE ZEV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
