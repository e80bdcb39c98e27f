# The grass records of a client object list file, and the ghost updates of grass objects and
# terrain surface references.
zev_fuzz(fuzz_GrassRecordList GrassRecordListFuzz.cpp LIBS Landscape)
zev_fuzz(fuzz_GrassUpdate GrassUpdateFuzz.cpp LIBS Landscape)
