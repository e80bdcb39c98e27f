# The slot tooltip's sections, built at every refresh while the mouse rests on a slot.
zev_bench(bench_SlotTooltip SlotTooltipBench.cpp LIBS HUD)
