# Script texts into the math console types 15 to 23 and the math script functions.
zev_fuzz(fuzz_MathTypes MathTypesFuzz.cpp LIBS Script)
