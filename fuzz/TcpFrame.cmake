zev_fuzz(fuzz_TcpFrame TcpFrameFuzz.cpp LIBS Network)
zev_fuzz(fuzz_HttpResponse HttpResponseFuzz.cpp LIBS Network)
