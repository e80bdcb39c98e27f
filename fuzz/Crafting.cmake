# The crafting slot events and the lucky-star draw against a control player with a recipe.
zev_fuzz(fuzz_CraftingEvents CraftingEventsFuzz.cpp LIBS GamePlay Network)
target_sources(fuzz_CraftingEvents PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/PrescriptionTableWriter.cpp)
target_include_directories(fuzz_CraftingEvents PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
