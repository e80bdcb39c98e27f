# Floor plans: the four tables of the stream form.
zev_fuzz(fuzz_FloorPlan FloorPlanFuzz.cpp LIBS Indoor)
