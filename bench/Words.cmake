# Word lists over a 1,000-word text: getWord, setWord and getWordCount, natively and by name.
zev_bench(bench_Words WordsBench.cpp LIBS Script)
