// zevscript: runs script files ("zevscript a.spt b.spt") or statements ("zevscript -e 'echo(1);'")
// headless, with echo on standard output and warnings and errors on standard error.
#include <cstdio>
#include <cstring>

#include "ScriptRunner.h"

namespace
{
void Usage()
{
    std::fprintf(stderr, "usage: zevscript FILE.spt...\n       zevscript -e \"statements\"\n");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        Usage();
        return 2;
    }
    ScriptRunner::Start(stdout, stderr);
    int status = 0;
    for (int i = 1; i < argc && !ScriptRunner::QuitRequested(); ++i)
    {
        bool ok = false;
        if (std::strcmp(argv[i], "-e") == 0)
        {
            if (++i >= argc)
            {
                Usage();
                status = 2;
                break;
            }
            ok = ScriptRunner::RunText(argv[i]);
        }
        else
            ok = ScriptRunner::RunFile(argv[i]);
        if (!ok)
        {
            status = 1;
            break;
        }
    }
    if (ScriptRunner::QuitRequested())
        status = ScriptRunner::QuitCode();
    ScriptRunner::Stop();
    return status;
}
