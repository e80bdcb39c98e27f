# Rows of arbitrary text in the text list and the multi-column list: layout, sorts by any column,
# lookups and edits, and the cell prefixes.
zev_fuzz(fuzz_TextList TextListFuzz.cpp LIBS UI)
# The solid glyphs of the test fonts (the fuzz trees have no test tree to link).
target_sources(fuzz_TextList PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SyntheticFont.cpp)
target_include_directories(fuzz_TextList PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
