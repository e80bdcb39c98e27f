# The configured screen resolution, the polygon clipper and the shader program files.
zev_fuzz(fuzz_VideoResolution VideoResolutionFuzz.cpp LIBS Video)
zev_fuzz(fuzz_WindingClip WindingClipFuzz.cpp LIBS GrafX)
zev_fuzz(fuzz_ShaderProgramFile ShaderProgramFileFuzz.cpp LIBS Video)
