# Start-up: the real client on a copy of the sample content, from its start to the first frame of
# the login screen (then it quits), beside a process that only starts and ends.
zev_bench(bench_Startup StartupBench.cpp)
add_dependencies(bench_Startup ZevClient)
target_compile_definitions(bench_Startup PRIVATE ZEV_CLIENT_PROGRAM="$<TARGET_FILE:ZevClient>"
  ZEV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
