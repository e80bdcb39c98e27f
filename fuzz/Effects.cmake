# The effects' readers: the decal datablock's packed form.
zev_fuzz(fuzz_DecalData DecalDataFuzz.cpp LIBS Effects)
