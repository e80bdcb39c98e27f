# The quest step and query file readers with the quest text substitution (their two sources only,
# over the core services, rather than the whole interface library).
zev_fuzz(fuzz_QuestFiles QuestFilesFuzz.cpp LIBS Platform Common)
target_sources(fuzz_QuestFiles PRIVATE ${PROJECT_SOURCE_DIR}/UI/Core/QuestFiles.cpp
                                       ${PROJECT_SOURCE_DIR}/UI/Core/QuestTextSubstitution.cpp)
