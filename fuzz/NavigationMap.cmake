# The navigation map reader (".afp") and the searches over what it accepts.
zev_fuzz(fuzz_NavigationMap NavigationMapFuzz.cpp LIBS GamePlay)
