# Fuzz target of the map-server handshake: connectionless datagrams read by the client's handler.
zev_fuzz(fuzz_ConnectMessage ConnectMessageFuzz.cpp LIBS Network)
