# The world frame: the client in this process, logged in to the stand-in servers and standing in
# "Sample Plain", frames drawn by Mesa, the same frames through a GL table that does nothing (the
# client's own time), and a bare clear-and-swap frame on the same context; with the allocations
# of each frame counted. The stand-in servers are built with the tests (ZEV_BUILD_TESTS=ON).
if(TARGET zevmap AND TARGET zevpeers AND TARGET zev_peer_process)
  zev_bench(bench_WorldFrame WorldFrameBench.cpp LIBS Client zev_peer_process zev_test_support)
  target_sources(bench_WorldFrame PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/NullGLTable.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AllocationCounter.cpp)
  # The client's screens and ghosts are made by name and by class id, as in the client program.
  zev_link_whole(bench_WorldFrame ${ZEV_CLASS_LIBRARIES})
  # The engine's allocation entry points (Common/Memory.h, by their mangled names) reach the
  # counter first.
  target_link_options(bench_WorldFrame PRIVATE LINKER:--wrap=_Z8MemAllocmPKci LINKER:--wrap=_Z10MemReallocPvm
    LINKER:--wrap=_Z6StrDupPKcS0_i)
  add_dependencies(bench_WorldFrame zevmap zevpeers)
  target_compile_definitions(bench_WorldFrame PRIVATE ZEV_MAP_PROGRAM="$<TARGET_FILE:zevmap>"
    ZEV_PEERS_PROGRAM="$<TARGET_FILE:zevpeers>")
else()
  message(STATUS "bench_WorldFrame needs the stand-in servers: configure with ZEV_BUILD_TESTS=ON")
endif()
