# Fuzz targets of the game protocol's outside input: datagrams read through the bit stream (every
# field kind, strings with and without prefix reuse), and ICMP echo replies.
zev_fuzz(fuzz_PacketStream PacketStreamFuzz.cpp LIBS Network)
zev_fuzz(fuzz_EchoReply EchoReplyFuzz.cpp LIBS Network)
