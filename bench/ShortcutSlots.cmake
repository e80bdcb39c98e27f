# The shortcut slots: 150 awake slots (bar, inventory, equipment) refreshed and drawn per frame on
# Mesa, with their throttles and with every throttle at 50 ms.
zev_bench(bench_ShortcutSlots ShortcutSlotsBench.cpp LIBS HUD)
target_sources(bench_ShortcutSlots PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp)
target_include_directories(bench_ShortcutSlots PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(bench_ShortcutSlots PRIVATE ZEV_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
