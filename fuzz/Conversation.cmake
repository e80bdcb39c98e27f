# Fuzz target of the conversation's readers: the dialog-text file, the quiz bank and the
# conversation's wire form.
zev_fuzz(fuzz_Conversation ConversationFuzz.cpp LIBS GamePlay)
