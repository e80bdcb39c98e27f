# Mark-up layout of 1,023-character labels against measuring plain text.
zev_bench(bench_Markup MarkupBench.cpp LIBS UI)
