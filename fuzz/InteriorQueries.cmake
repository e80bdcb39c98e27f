# Interior queries on whatever the ".dif" reader accepts: zones, surfaces, hulls with their strings,
# ray casts and portal scopes; and the hull string decoders on raw bytes.
zev_fuzz(fuzz_InteriorQueries InteriorQueriesFuzz.cpp LIBS Indoor
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fuzz_InteriorResource)
