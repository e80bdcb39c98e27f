# Fuzz target of the team and legion notices' data blocks and the canned team lines.
zev_fuzz(fuzz_LegionNotice LegionNoticeFuzz.cpp LIBS GamePlay Network)
target_sources(fuzz_LegionNotice PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp)
target_include_directories(fuzz_LegionNotice PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
