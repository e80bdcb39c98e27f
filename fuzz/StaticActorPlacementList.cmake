# The static-actor placements of a client object list file.
zev_fuzz(fuzz_StaticActorPlacementList StaticActorPlacementListFuzz.cpp LIBS Actor)
