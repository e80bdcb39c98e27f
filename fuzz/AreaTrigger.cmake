# The area table reader and the trigger ghost update reader.
zev_fuzz(fuzz_AreaTriggerTable AreaTriggerTableFuzz.cpp LIBS GamePlay)
zev_fuzz(fuzz_TriggerUpdate TriggerUpdateFuzz.cpp LIBS GamePlay)
