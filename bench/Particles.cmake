# The particle emitters' hot paths: the motion of live particles, the pool and the quad vertices.
zev_bench(bench_Particles ${CMAKE_CURRENT_SOURCE_DIR}/ParticleBench.cpp LIBS Effects)
