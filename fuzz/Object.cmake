zev_fuzz(fuzz_ObjectLookup ObjectLookupFuzz.cpp LIBS Script)
