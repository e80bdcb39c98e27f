# The profile bitmap cut over arbitrary pixels.
zev_fuzz(fuzz_BitmapArray BitmapArrayFuzz.cpp LIBS UI)

# Marked-up text laid out in a control and stripped of its tags.
zev_fuzz(fuzz_Markup MarkupFuzz.cpp LIBS UI)
# The solid glyphs of the test fonts (the fuzz trees have no test tree to link).
target_sources(fuzz_Markup PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SyntheticFont.cpp)
target_include_directories(fuzz_Markup PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)

# The canvas's text tables ("Data/MapName.dat", "Data/HelpInfo.dat") from arbitrary bytes.
zev_fuzz(fuzz_TextTable TextTableFuzz.cpp LIBS UI)

# A marked-up text edit driven by arbitrary typing, pastes, texts, keys and limits.
zev_fuzz(fuzz_MLTextEdit MLTextEditFuzz.cpp LIBS UI)
target_sources(fuzz_MLTextEdit PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SyntheticFont.cpp)
target_include_directories(fuzz_MLTextEdit PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)

# Script files split into the rows of the debugger's source view.
zev_fuzz(fuzz_DebugSource DebugSourceFuzz.cpp LIBS UI)
