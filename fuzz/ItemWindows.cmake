# The shop, bank, mail, trade and sale events and the mail-list blob of the mail notice.
zev_fuzz(fuzz_ItemWindows ItemWindowsFuzz.cpp LIBS GamePlay Network)
target_sources(fuzz_ItemWindows PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp)
target_include_directories(fuzz_ItemWindows PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
