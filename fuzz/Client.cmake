# Fuzz target of the application shell: event records of any type and size at the dispatcher.
zev_fuzz(fuzz_GameEvent GameEventFuzz.cpp LIBS Client)
