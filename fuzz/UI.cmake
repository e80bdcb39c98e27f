# The profile bitmap cut over arbitrary pixels.
zev_fuzz(fuzz_BitmapArray BitmapArrayFuzz.cpp LIBS UI)

# Marked-up text laid out in a control and stripped of its tags.
zev_fuzz(fuzz_Markup MarkupFuzz.cpp LIBS UI)

# The canvas's text tables ("Data/MapName.dat", "Data/HelpInfo.dat") from arbitrary bytes.
zev_fuzz(fuzz_TextTable TextTableFuzz.cpp LIBS UI)
