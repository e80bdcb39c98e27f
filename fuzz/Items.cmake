# The item readers: the item repository file, the item-information texts and the lucky file, and
# the item wire layout read into a shortcut.
zev_fuzz(fuzz_ItemRepository ItemRepositoryFuzz.cpp LIBS Items)
zev_fuzz(fuzz_ItemInfoFiles ItemInfoFilesFuzz.cpp LIBS Items)
zev_fuzz(fuzz_LuckyFile LuckyFileFuzz.cpp LIBS Items)
zev_fuzz(fuzz_ItemUnpack ItemUnpackFuzz.cpp LIBS Items)
# The unpack target loads its templates with the item tests' record writer.
target_sources(fuzz_ItemUnpack PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp)
target_include_directories(fuzz_ItemUnpack PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
# Item links: received chat text shown with the item names, and links written from items.
zev_fuzz(fuzz_ItemLinkText ItemLinkTextFuzz.cpp LIBS GamePlay)
target_sources(fuzz_ItemLinkText PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp)
target_include_directories(fuzz_ItemLinkText PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
# The inventory event against a control player holding a few items.
zev_fuzz(fuzz_InventoryEvent InventoryEventFuzz.cpp LIBS GamePlay Network)
target_sources(fuzz_InventoryEvent PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp)
target_include_directories(fuzz_InventoryEvent PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
# The drop and pick-up-all events against a control player on the server connection.
zev_fuzz(fuzz_DropItemEvent DropItemEventFuzz.cpp LIBS GamePlay Network)
target_sources(fuzz_DropItemEvent PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp)
target_include_directories(fuzz_DropItemEvent PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
# The equipment, watched-equipment, property and learn-flag events and the city-war update part.
zev_fuzz(fuzz_PlayerEvents PlayerEventsFuzz.cpp LIBS GamePlay Network)
target_sources(fuzz_PlayerEvents PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp)
target_include_directories(fuzz_PlayerEvents PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
