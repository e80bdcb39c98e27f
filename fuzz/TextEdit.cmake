# The text edit's tags and caret steps over arbitrary text (item links and emote codes from chat).
zev_fuzz(fuzz_TextEditTags TextEditTagsFuzz.cpp LIBS UI)
target_sources(fuzz_TextEditTags PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SyntheticFont.cpp)
target_include_directories(fuzz_TextEditTags PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
