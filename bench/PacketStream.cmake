# The bit stream's hot path: a full packet of mixed fields written and read, and byte-aligned bulk
# writes against memcpy.
zev_bench(bench_PacketStream PacketStreamBench.cpp LIBS Network)
