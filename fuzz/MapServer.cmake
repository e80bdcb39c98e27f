# The stand-in map server's datagram parser and connection flow; built from the server's sources,
# since the test tree (where the server program lives) is not part of a fuzz build.
zev_fuzz(fuzz_MapServer MapServerFuzz.cpp LIBS Network Math Common Platform)
target_sources(fuzz_MapServer PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/peers/PeerScenario.cpp ${PROJECT_SOURCE_DIR}/tests/peers/MapScenario.cpp ${PROJECT_SOURCE_DIR}/tests/peers/MapClassTable.cpp
  ${PROJECT_SOURCE_DIR}/tests/peers/MapConnProtocol.cpp ${PROJECT_SOURCE_DIR}/tests/peers/MapWire.cpp
  ${PROJECT_SOURCE_DIR}/tests/peers/MapServer.cpp ${PROJECT_SOURCE_DIR}/tests/support/ConnectionlessWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/GhostSectionWriter.cpp ${PROJECT_SOURCE_DIR}/tests/support/GameObjectUpdateWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/PlayerUpdateWriter.cpp ${PROJECT_SOURCE_DIR}/tests/support/TerrainUpdateWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/SkyUpdateWriter.cpp ${PROJECT_SOURCE_DIR}/tests/support/LightUpdateWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/WorldObjectUpdateWriter.cpp ${PROJECT_SOURCE_DIR}/tests/support/WaterUpdateWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/InteriorUpdateWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/TriggerUpdateWriter.cpp ${PROJECT_SOURCE_DIR}/tests/support/StaticActorUpdateWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/PrecipitationUpdateWriter.cpp ${PROJECT_SOURCE_DIR}/tests/support/LightningUpdateWriter.cpp)
target_include_directories(fuzz_MapServer PRIVATE ${PROJECT_SOURCE_DIR}/tests/peers ${PROJECT_SOURCE_DIR}/tests/support)
