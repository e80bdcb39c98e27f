# Object model: lookup by id, name and path, registering and deleting many objects, and inserting
# into a busy scheduler.
zev_bench(bench_Object ObjectBench.cpp LIBS Script)
