# The model preload's readers: the preload table file and the mission text scan.
zev_fuzz(fuzz_PreloadTable PreloadTableFuzz.cpp LIBS Client)
