# The recipe table "Data/Prescripiton.dat" read from bytes, with its kind lists over a small item
# repository.
zev_fuzz(fuzz_PrescriptionTable PrescriptionTableFuzz.cpp LIBS GamePlay)
target_sources(fuzz_PrescriptionTable PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemTableWriter.cpp)
target_include_directories(fuzz_PrescriptionTable PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
