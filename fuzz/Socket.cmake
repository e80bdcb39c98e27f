# Fuzz target of the socket layer: address texts.
zev_fuzz(fuzz_SocketAddress SocketAddressFuzz.cpp LIBS Network)
