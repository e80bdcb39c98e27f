# The link-effect table file reader.
zev_fuzz(fuzz_AutoDirectTable AutoDirectTableFuzz.cpp LIBS Effects)
