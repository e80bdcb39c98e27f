# Fuzz target of the server notice: the notice read from a packet and handed to a handler that
# stores its blob as a rank-list page, and rank-list pages read directly.
zev_fuzz(fuzz_ServerNotice ServerNoticeFuzz.cpp LIBS GamePlayEvents GamePlayCommon Network)
