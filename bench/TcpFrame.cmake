# OpenSSL is a reference for the benchmark only; the program never links it.
find_package(OpenSSL REQUIRED)
zev_bench(bench_TcpFrame TcpFrameBench.cpp LIBS Network OpenSSL::Crypto)
set_source_files_properties(TcpFrameBench.cpp PROPERTIES COMPILE_OPTIONS -Wno-deprecated-declarations)
