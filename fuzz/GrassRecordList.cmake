# The grass records of a client object list file.
zev_fuzz(fuzz_GrassRecordList GrassRecordListFuzz.cpp LIBS Landscape)
