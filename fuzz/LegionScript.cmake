# The trade, team, legion and invitation script functions called with arbitrary arguments.
zev_fuzz(fuzz_LegionScript LegionScriptFuzz.cpp LIBS GamePlay Network)
