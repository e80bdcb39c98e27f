# Fuzz target of the payload of data packets: the event section, then the ghost section.
zev_fuzz(fuzz_NetEvents NetEventsFuzz.cpp LIBS GamePlay Network)
