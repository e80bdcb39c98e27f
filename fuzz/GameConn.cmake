# Fuzz target of the client packet reader of the game connection.
zev_fuzz(fuzz_GameConnPacket GameConnPacketFuzz.cpp LIBS GamePlay Network)
target_include_directories(fuzz_GameConnPacket PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
