zev_fuzz(fuzz_ResourcePackage ResourcePackageFuzz.cpp LIBS Platform Common GENERATED packages)
