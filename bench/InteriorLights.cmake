# Interior light animation: a light step with the lightmap rebuild of 100 dirty surfaces against
# memcpy of the same bytes, and the regions' upload on its own.
zev_bench(bench_InteriorLights ${CMAKE_CURRENT_SOURCE_DIR}/InteriorLightsBench.cpp LIBS Indoor)
