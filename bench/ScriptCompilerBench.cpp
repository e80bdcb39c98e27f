// Compile throughput on a generated script of about 1 MB, against luac5.4 -p on Lua of the same shape.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Common/StringTable.h"
#include "Script/Compiler/Compiler.h"

extern char** environ;

namespace
{
constexpr std::size_t kTargetBytes = 1 << 20;

// One function with a loop, a condition, arithmetic, concatenation, a field read and a method
// call; repeated with new names until the text reaches the target size.
std::string MakeScript()
{
    std::string text;
    char block[1024];
    for (int n = 0; text.size() < kTargetBytes; ++n)
    {
        std::snprintf(block, sizeof(block),
                      "function Module%d::update%d(%%this, %%dt)\n"
                      "{\n"
                      "   %%count = %%this.count + 1;\n"
                      "   %%total = 0;\n"
                      "   for (%%i = 0; %%i < 10; %%i++)\n"
                      "   {\n"
                      "      if (%%i %% 2 == 0 && %%dt > 0.5)\n"
                      "         %%total = %%total + %%i * 2.5;\n"
                      "      else\n"
                      "         %%name = \"item\" @ %%i SPC %%count;\n"
                      "   }\n"
                      "   %%this.setValue(%%total, \"label%d\", %%name);\n"
                      "   return %%total;\n"
                      "}\n",
                      n, n, n);
        text += block;
    }
    return text;
}

std::string MakeLua()
{
    std::string text;
    char block[1024];
    for (int n = 0; text.size() < kTargetBytes; ++n)
    {
        std::snprintf(block, sizeof(block),
                      "function Module%d_update%d(this, dt)\n"
                      "   local count = this.count + 1\n"
                      "   local total, name = 0, nil\n"
                      "   for i = 0, 9 do\n"
                      "      if i %% 2 == 0 and dt > 0.5 then\n"
                      "         total = total + i * 2.5\n"
                      "      else\n"
                      "         name = \"item\" .. i .. \" \" .. count\n"
                      "      end\n"
                      "   end\n"
                      "   this:setValue(total, \"label%d\", name)\n"
                      "   return total\n"
                      "end\n",
                      n, n, n);
        text += block;
    }
    return text;
}

void BM_ScriptCompile(benchmark::State& state)
{
    if (!gStringTable)
        CStringTable::Create();
    const std::string text = MakeScript();
    const char* fileName = gStringTable->Intern("bench.cs");
    const auto form = state.range(0) ? Compiler::IdentifierForm::File : Compiler::IdentifierForm::InMemory;
    for (auto _ : state)
    {
        Compiler::CompiledScript result;
        if (!Compiler::CompileText(fileName, text.c_str(), form, result))
        {
            state.SkipWithError("the generated script did not compile");
            return;
        }
        benchmark::DoNotOptimize(result.code.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["script_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ScriptCompile)->Arg(0)->Arg(1)->ArgName("file_form")->Unit(benchmark::kMillisecond);

// The reference: Lua's compiler parsing a file of the same shape and size (process start included).
void BM_LuacParse(benchmark::State& state)
{
    const std::string text = MakeLua();
    char path[] = "/tmp/zevbench-lua-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    {
        state.SkipWithError("cannot write the Lua file");
        return;
    }
    close(fd);
    char program[] = "luac5.4";
    char parseOnly[] = "-p";
    char* argv[] = {program, parseOnly, path, nullptr};
    for (auto _ : state)
    {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            state.SkipWithError("luac5.4 -p failed (is lua5.4 installed?)");
            break;
        }
    }
    unlink(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["script_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LuacParse)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
