# Fuzz target of a demo file played back by the game connection.
zev_fuzz(fuzz_GameConnDemo GameConnDemoFuzz.cpp LIBS GamePlay Network)
target_include_directories(fuzz_GameConnDemo PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
