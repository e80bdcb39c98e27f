# Fuzz targets of the stream family: ZIP directories and local headers, raw deflate data, the
# length-prefixed strings and text lines of the stream helpers, the traditional ZIP encryption
# header and data, and the crypto stream's check value.
zev_fuzz(fuzz_ZipDirectory StreamZipDirectoryFuzz.cpp LIBS Common)
zev_fuzz(fuzz_ZipRead StreamZipReadFuzz.cpp LIBS Common)
zev_fuzz(fuzz_StreamStrings StreamStringsFuzz.cpp LIBS Common)
zev_fuzz(fuzz_ZipCrypt ZipCryptFuzz.cpp LIBS Common)
zev_fuzz(fuzz_CryptoStream CryptoStreamFuzz.cpp LIBS Common)
