# Chat text from other players: the item-link reader and writer, the chat list's scanner and layout.
zev_fuzz(fuzz_ChatText ChatTextFuzz.cpp LIBS UI)
target_sources(fuzz_ChatText PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SyntheticFont.cpp)
target_include_directories(fuzz_ChatText PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
