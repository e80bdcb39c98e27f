# Compile throughput of the script compiler, against luac5.4 -p.
zev_bench(bench_ScriptCompiler ScriptCompilerBench.cpp LIBS Script)
