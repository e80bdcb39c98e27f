# Interior queries on a generated building of 50 rooms and 1,000 solid blocks: zones of points and
# boxes, the hull search with ray casts and the portal walk, each against brute force.
zev_bench(bench_InteriorQueries ${CMAKE_CURRENT_SOURCE_DIR}/InteriorQueriesBench.cpp LIBS Indoor zevinterior_description)
