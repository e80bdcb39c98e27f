# The point market's table, the auction sale list event and the point market event.
zev_fuzz(fuzz_Market MarketFuzz.cpp LIBS GamePlay Network)
target_sources(fuzz_Market PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/MarketTableWriter.cpp)
target_include_directories(fuzz_Market PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
