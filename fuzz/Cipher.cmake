zev_fuzz(fuzz_CipherSuite CipherSuiteFuzz.cpp LIBS Common)
