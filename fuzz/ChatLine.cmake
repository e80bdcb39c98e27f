zev_fuzz(fuzz_ChatLine ChatLineFuzz.cpp LIBS Network)
zev_fuzz(fuzz_ChatFriends ChatFriendsFuzz.cpp LIBS Network)
