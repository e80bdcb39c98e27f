# Application shell: one client-process-list advance over 10,000 objects against a plain vector
# loop of the same virtual calls, and one datagram from the dispatch point to the connection.
zev_bench(bench_ProcessList ProcessListBench.cpp LIBS Client)
