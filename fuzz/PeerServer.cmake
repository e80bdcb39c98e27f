# The stand-in server's frame parser and flows; built from the server's sources, since the test
# tree (where the server program lives) is not part of a fuzz build.
find_package(ZLIB REQUIRED)
zev_fuzz(fuzz_PeerServer PeerServerFuzz.cpp LIBS Common Platform ZLIB::ZLIB)
target_sources(fuzz_PeerServer PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/peers/PeerScenario.cpp ${PROJECT_SOURCE_DIR}/tests/peers/PeerFrameCutter.cpp
  ${PROJECT_SOURCE_DIR}/tests/peers/PeerMessages.cpp ${PROJECT_SOURCE_DIR}/tests/peers/PeerSessions.cpp
  ${PROJECT_SOURCE_DIR}/tests/peers/PeerFriendBook.cpp ${PROJECT_SOURCE_DIR}/tests/peers/PeerChatFriends.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ChatFrameWriter.cpp)
target_include_directories(fuzz_PeerServer PRIVATE ${PROJECT_SOURCE_DIR}/tests/peers ${PROJECT_SOURCE_DIR}/tests/support)
