# The sound table and audio profile readers, and the sound decoder over files held in memory.
zev_fuzz(fuzz_AudioTables AudioTablesFuzz.cpp LIBS Audio)
zev_fuzz(fuzz_SoundDecoder SoundDecoderFuzz.cpp LIBS Audio)
