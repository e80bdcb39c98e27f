# Compiled script files (".cmp") into the checked reader.
zev_fuzz(fuzz_CodeBlock CodeBlockFuzz.cpp LIBS Script GENERATED compiled)
