# The start-up text files: the server list, the version file and the card profiles.
zev_fuzz(fuzz_ClientFiles ClientFilesFuzz.cpp LIBS Client)
