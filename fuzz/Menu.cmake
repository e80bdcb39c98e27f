# Arbitrary rows and entries in the context menu and the popup menu: sizes, sorts, lookups,
# scheme colour texts, enumeration content by class and field name, and the entry texts' cut.
zev_fuzz(fuzz_Menu MenuFuzz.cpp LIBS UI)
# The solid glyphs of the test fonts (the fuzz trees have no test tree to link).
target_sources(fuzz_Menu PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SyntheticFont.cpp)
target_include_directories(fuzz_Menu PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
