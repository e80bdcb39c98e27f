zev_fuzz(fuzz_ChatLine ChatLineFuzz.cpp LIBS Network)
