# Object lookup by ids, names and paths; the file object's line reading.
zev_fuzz(fuzz_ObjectLookup ObjectLookupFuzz.cpp LIBS Script)
zev_fuzz(fuzz_FileObjectLines FileObjectLinesFuzz.cpp LIBS Script)
