# The chat server's deciphered messages to the dispatch, and the account server's answers into the
# client's own gameplay state.
zev_fuzz(fuzz_ChatMessage ChatMessageFuzz.cpp LIBS Network)
zev_fuzz(fuzz_AccountAnswer AccountAnswerFuzz.cpp LIBS GamePlayCommon)
