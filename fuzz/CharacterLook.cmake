zev_fuzz(fuzz_CharacterLook CharacterLookFuzz.cpp LIBS GameView)
