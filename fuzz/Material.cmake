# Material lists from outside files: the ".tjw" text form and the stream form embedded in shapes.
zev_fuzz(fuzz_MaterialList MaterialListFuzz.cpp LIBS GrafX)
