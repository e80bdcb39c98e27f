# Server announcement texts queued by the message ticker (pieces cut on character boundaries) and
# screen-slip content files split into lines.
zev_fuzz(fuzz_ScreenText ScreenTextFuzz.cpp LIBS UI)
target_include_directories(fuzz_ScreenText PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
