# The start-up load of the full recipe table with its kind lists, beside fread of the same bytes.
zev_bench(bench_Recipes RecipesBench.cpp LIBS GamePlay)
target_sources(bench_Recipes PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/PrescriptionTableWriter.cpp)
target_include_directories(bench_Recipes PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
