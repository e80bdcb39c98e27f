# The quest step and query file readers with the quest text substitution.
zev_fuzz(fuzz_QuestFiles QuestFilesFuzz.cpp LIBS UI)
