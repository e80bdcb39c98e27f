# The skill readers: the spell and status tables, and the five skill and shortcut-bar events.
zev_fuzz(fuzz_SpellTables SpellTablesFuzz.cpp LIBS GamePlay)
zev_fuzz(fuzz_SkillEvents SkillEventsFuzz.cpp LIBS GamePlay Network)
foreach(target IN ITEMS fuzz_SpellTables fuzz_SkillEvents)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SpellTableWriter.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endforeach()
