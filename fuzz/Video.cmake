# The configured screen resolution and the polygon clipper.
zev_fuzz(fuzz_VideoResolution VideoResolutionFuzz.cpp LIBS Video)
zev_fuzz(fuzz_WindingClip WindingClipFuzz.cpp LIBS GrafX)
