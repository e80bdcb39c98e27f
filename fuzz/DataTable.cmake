# The game-object table readers, one target each: the "ZTB1" tables and the location records.
set(zev_data_tables Monster NPC PlayerData ShopGoods ObjectAddon NpcLocation PointLink Title GlobalParam NpcRoleText
  ActionSequence NpcMarkAddon)
set(zev_data_table_number 1)
foreach(table IN LISTS zev_data_tables)
  zev_fuzz(fuzz_Table${table} DataTableFuzz.cpp LIBS GamePlay)
  target_compile_definitions(fuzz_Table${table} PRIVATE ZEV_FUZZ_TABLE=${zev_data_table_number})
  math(EXPR zev_data_table_number "${zev_data_table_number} + 1")
endforeach()
