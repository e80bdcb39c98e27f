# Help tip texts: the measure of lines and segments over tags, line feeds and unclosed tags.
zev_fuzz(fuzz_HelpTip HelpTipFuzz.cpp LIBS UI)
