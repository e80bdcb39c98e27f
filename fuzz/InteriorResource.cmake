# Interior resources (".dif"): the container, every detail-level version and the validation pass.
zev_fuzz(fuzz_InteriorResource InteriorResourceFuzz.cpp LIBS Indoor)
