# The ghost updates of the physical zone and the turning quad.
zev_fuzz(fuzz_SceneObjectUpdate SceneObjectUpdateFuzz.cpp LIBS Scene)
