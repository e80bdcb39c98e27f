# The game object ghost update reader (monsters, player bodies, monster bodies).
zev_fuzz(fuzz_GameObjectUpdate GameObjectUpdateFuzz.cpp LIBS GamePlay)
