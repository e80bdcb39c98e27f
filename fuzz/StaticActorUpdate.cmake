# The static actor and battle actor ghost update readers.
zev_fuzz(fuzz_StaticActorUpdate StaticActorUpdateFuzz.cpp LIBS Actor)
