# The mini map and the big map: one frame of both with 300 NPCs and monsters through a painter that
# draws nothing, against the same marks placed from a plain array, and on Mesa; the height and
# slope pictures built from 65,536 heights against one plain pass over them.
zev_bench(bench_MapViews MapViewsBench.cpp LIBS GameView zevtable_writer)
target_sources(bench_MapViews PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/GameObjectUpdateWriter.cpp)
target_include_directories(bench_MapViews PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(bench_MapViews PRIVATE ZEV_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
