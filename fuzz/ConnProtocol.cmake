# Fuzz target of the connection protocol: datagrams judged by a connection's header reader.
zev_fuzz(fuzz_ConnProtocol ConnProtocolFuzz.cpp LIBS Network)
