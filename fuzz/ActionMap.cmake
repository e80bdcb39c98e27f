# Binding texts of action maps: device and event texts, flags, dead zones, scales and commands.
zev_fuzz(fuzz_ActionMap ActionMapFuzz.cpp LIBS Input)
