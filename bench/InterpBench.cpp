// The interpreter against embedded Lua 5.4 and Tcl 8.6 on the same workloads: recursive fib(24),
// a million-step float loop, string concatenation in a loop, method calls on a script object, and
// field reads and writes. Compare each Script/ time with the Lua/ time of the same workload;
// tools/interp-ratios.sh prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#include <tcl.h>

#include "Common/StringTable.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console.h"
#include "Script/ConsoleTypes.h"
#include "Script/RootSets.h"

namespace
{
const char* kLua = R"(
function benchFib(n)
   if n < 2 then return n end
   return benchFib(n - 1) + benchFib(n - 2)
end
function benchFloatLoop()
   local x = 0.0
   for i = 0, 999999 do x = x + i * 0.5 end
   return x
end
function benchConcat()
   local s = ""
   for i = 0, 9999 do s = s .. "x" end
   return #s
end
local Object = {}
Object.__index = Object
function Object:inc(by) return by + 1 end
benchObject = setmetatable({count = 0}, Object)
function benchMethods(o)
   local n = 0
   for i = 0, 99999 do n = o:inc(n) end
   return n
end
function benchFields(o)
   o.count = 0
   for i = 0, 99999 do o.count = o.count + 1 end
   return o.count
end
)";

const char* kTcl = R"(
proc benchFib {n} {
   if {$n < 2} { return $n }
   return [expr {[benchFib [expr {$n - 1}]] + [benchFib [expr {$n - 2}]]}]
}
proc benchFloatLoop {} {
   set x 0.0
   for {set i 0} {$i < 1000000} {incr i} { set x [expr {$x + $i * 0.5}] }
   return $x
}
proc benchConcat {} {
   set s ""
   for {set i 0} {$i < 10000} {incr i} { set s "${s}x" }
   return [string length $s]
}
oo::class create BenchClass {
   variable count
   method inc {by} { return [expr {$by + 1}] }
}
BenchClass create benchObject
proc benchMethods {o} {
   set n 0
   for {set i 0} {$i < 100000} {incr i} { set n [$o inc $n] }
   return $n
}
array set benchFields {count 0}
proc benchFields {} {
   global benchFields
   set benchFields(count) 0
   for {set i 0} {$i < 100000} {incr i} { set benchFields(count) [expr {$benchFields(count) + 1}] }
   return $benchFields(count)
}
)";

struct Engines
{
    lua_State* lua;
    Tcl_Interp* tcl;
    Engines()
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        std::ifstream file(ZEV_INTERP_WORKLOADS);
        std::stringstream workloads;
        workloads << file.rdbuf();
        if (!file || workloads.str().empty())
        {
            std::fprintf(stderr, "bench_Interp: cannot read %s\n", ZEV_INTERP_WORKLOADS);
            std::exit(1);
        }
        Con::evaluate(workloads.str().c_str(), false, "interp-workloads.spt");
        lua = luaL_newstate();
        luaL_openlibs(lua);
        luaL_dostring(lua, kLua);
        tcl = Tcl_CreateInterp();
        Tcl_Init(tcl);
        Tcl_Eval(tcl, kTcl);
    }
};

Engines& E()
{
    static Engines engines;
    return engines;
}

void Script(benchmark::State& state, const char* call, const char* expected)
{
    E();
    for (auto _ : state)
    {
        const std::string result = Con::evaluate(call);
        if (result != expected)
        {
            state.SkipWithError(("unexpected result " + result).c_str());
            break;
        }
    }
}

void Lua(benchmark::State& state, const char* call, const char* expected)
{
    lua_State* L = E().lua;
    for (auto _ : state)
    {
        luaL_dostring(L, call);
        const char* result = lua_tostring(L, -1);
        if (!result || std::string(result) != expected)
        {
            state.SkipWithError(result ? result : "no result");
            break;
        }
        lua_pop(L, 1);
    }
}

void Tcl(benchmark::State& state, const char* call, const char* expected)
{
    Tcl_Interp* tcl = E().tcl;
    for (auto _ : state)
    {
        Tcl_Eval(tcl, call);
        if (std::string(Tcl_GetStringResult(tcl)) != expected)
        {
            state.SkipWithError(Tcl_GetStringResult(tcl));
            break;
        }
    }
}
} // namespace

BENCHMARK_CAPTURE(Script, fib24, "return benchFib(24);", "46368")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lua, fib24, "return tostring(benchFib(24))", "46368")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tcl, fib24, "benchFib 24", "46368")->Unit(benchmark::kMillisecond);
// Script variables keep floats in 32 bits, so the sum differs from the 64-bit engines' one.
BENCHMARK_CAPTURE(Script, floatLoop, "return benchFloatLoop();", "2.4997e+11")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lua, floatLoop, "return string.format('%g', benchFloatLoop())", "2.5e+11")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tcl, floatLoop, "format %g [benchFloatLoop]", "2.5e+11")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Script, concat, "return benchConcat();", "10000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lua, concat, "return tostring(benchConcat())", "10000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tcl, concat, "benchConcat", "10000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Script, methods, "return benchMethods(BenchObject);", "100000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lua, methods, "return tostring(benchMethods(benchObject))", "100000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tcl, methods, "benchMethods benchObject", "100000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Script, fields, "return benchFields(BenchObject);", "100000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lua, fields, "return tostring(benchFields(benchObject))", "100000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tcl, fields, "benchFields", "100000")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
