# The server notice's hot path: unpacking and dispatching a packet of mixed notices.
zev_bench(bench_ServerNotice ServerNoticeBench.cpp LIBS GamePlayEvents Network)
