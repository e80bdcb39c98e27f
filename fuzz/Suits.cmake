# The suit file, and the cast part and combat result list of the ghost updates.
zev_fuzz(fuzz_SuitRepository SuitRepositoryFuzz.cpp LIBS GamePlay)
zev_fuzz(fuzz_CastCombat CastCombatFuzz.cpp LIBS GamePlay Network)
