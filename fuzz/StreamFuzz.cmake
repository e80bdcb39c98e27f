# Fuzz targets of the stream family: ZIP directories and local headers, raw deflate data, and the
# length-prefixed strings and text lines of the stream helpers.
zev_fuzz(fuzz_ZipDirectory StreamZipDirectoryFuzz.cpp LIBS Common)
zev_fuzz(fuzz_ZipRead StreamZipReadFuzz.cpp LIBS Common)
zev_fuzz(fuzz_StreamStrings StreamStringsFuzz.cpp LIBS Common)
