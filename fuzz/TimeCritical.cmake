# Fuzz target of the time-critical object's ghost update (the datablock flag and name).
zev_fuzz(fuzz_TimeCriticalUpdate TimeCriticalUpdateFuzz.cpp LIBS Scene)
