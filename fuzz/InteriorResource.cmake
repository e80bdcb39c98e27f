# Interior resources (".dif"): the container, every detail-level version and the validation pass.
zev_fuzz(fuzz_InteriorResource InteriorResourceFuzz.cpp LIBS Indoor)
# The interior instance's ghost update.
zev_fuzz(fuzz_InteriorUpdate InteriorUpdateFuzz.cpp LIBS Indoor)
# The interior placements of a client object list file.
zev_fuzz(fuzz_InteriorPlacements InteriorPlacementsFuzz.cpp LIBS Indoor)
