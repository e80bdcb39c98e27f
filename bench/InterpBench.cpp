// The interpreter against embedded Lua 5.4 and Tcl 8.6 on the same workloads: recursive fib(24),
// a million-step float loop, string concatenation in a loop, method calls on a script object,
// field reads and writes, array elements filled and scanned at 10^4 and 10^6 elements, recursion
// with three arguments (tak), nested integer loops with a remainder, text built from numbers and
// taken apart word by word, objects created, used and deleted, and (against Lua alone) an array
// of 2*10^5 and 8*10^5 elements filled, then tested and written with a stride, whose heap per
// element each engine's run reports as a counter. Compare each Script/ time with the Lua/ time of
// the same workload; tools/interp-ratios.sh prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#include <malloc.h>
#include <tcl.h>

#include "Common/StringTable.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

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
function benchArrays(n)
   local a = {}
   for i = 0, n - 1 do a[i] = i % 2 end
   local sum = 0
   for i = 0, n - 1 do sum = sum + a[i] end
   return sum
end
function benchArrayStride(n)
   local a = {}
   for i = 0, n - 1 do a[i] = i % 3 end
   local hits = 0
   for k = 0, 3 do
      for i = k, n - 1, 4 do
         if a[i] == 1 then
            a[i] = 2
            hits = hits + 1
         end
      end
   end
   return hits
end
function benchArrayFillBytes(n)
   collectgarbage()
   collectgarbage("stop")
   local before = collectgarbage("count")
   local a = {}
   for i = 0, n - 1 do a[i] = i % 3 end
   local grown = (collectgarbage("count") - before) * 1024 / n
   collectgarbage("restart")
   return grown
end
function benchTak(x, y, z)
   if y >= x then return z end
   return benchTak(benchTak(x - 1, y, z), benchTak(y - 1, z, x), benchTak(z - 1, x, y))
end
function benchIntLoops()
   local count = 0
   for i = 0, 299 do
      for j = 0, 299 do
         if (i * j + j) % 7 == 3 then count = count + 1 end
      end
   end
   return count
end
function benchWords()
   local s = ""
   for i = 0, 999 do s = s .. " " .. i end
   local sum = 0
   for w in s:gmatch("%S+") do sum = sum + tonumber(w) end
   return sum
end
local Thing = {}
Thing.__index = Thing
function Thing:twice() return self.v * 2 end
function benchObjects()
   local sum = 0
   for i = 0, 9999 do
      local o = setmetatable({v = i % 10}, Thing)
      sum = sum + o:twice()
      o = nil
   end
   return sum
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
proc benchArrays {n} {
   for {set i 0} {$i < $n} {incr i} { set a($i) [expr {$i % 2}] }
   set sum 0
   for {set i 0} {$i < $n} {incr i} { incr sum $a($i) }
   return $sum
}
proc benchTak {x y z} {
   if {$y >= $x} { return $z }
   return [benchTak [benchTak [expr {$x - 1}] $y $z] [benchTak [expr {$y - 1}] $z $x] [benchTak [expr {$z - 1}] $x $y]]
}
proc benchIntLoops {} {
   set count 0
   for {set i 0} {$i < 300} {incr i} {
      for {set j 0} {$j < 300} {incr j} {
         if {($i * $j + $j) % 7 == 3} { incr count }
      }
   }
   return $count
}
proc benchWords {} {
   set s ""
   for {set i 0} {$i < 1000} {incr i} { append s " " $i }
   set sum 0
   foreach w $s { incr sum $w }
   return $sum
}
oo::class create Thing {
   variable v
   constructor {value} { set v $value }
   method twice {} { return [expr {$v * 2}] }
}
proc benchObjects {} {
   set sum 0
   for {set i 0} {$i < 10000} {incr i} {
      set o [Thing new [expr {$i % 10}]]
      incr sum [$o twice]
      $o destroy
   }
   return $sum
}
)";

// The heap in use (glibc's count of the blocks handed out, mmapped ones included): the script's
// benchHeapMark() notes it, benchHeapGrowth() gives its growth since then in bytes.
RHXu64 HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<RHXu64>(info.uordblks) + static_cast<RHXu64>(info.hblkhd);
}
RHXu64 gHeapMark = 0;
void HeapMark(CObjectBase*, RHXi32, const char**)
{
    gHeapMark = HeapInUse();
}
const char* HeapGrowth(CObjectBase*, RHXi32, const char**)
{
    static char text[32];
    const RHXu64 now = HeapInUse();
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(now > gHeapMark ? now - gHeapMark : 0));
    return text;
}
CConsoleFunctionDecl gHeapMarkDecl(nullptr, "benchHeapMark", HeapMark, "benchHeapMark()", 1, 1);
CConsoleFunctionDecl gHeapGrowthDecl(nullptr, "benchHeapGrowth", HeapGrowth, "benchHeapGrowth()", 1, 1);

struct Engines
{
    lua_State* lua;
    Tcl_Interp* tcl;
    // The heap per element of the large arrays' fills (ScriptArrays), by the call that measured it.
    std::map<std::string, std::string> arrayFillBytes;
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
        // The engine keeps a function's variables for its next call at the same depth, so each
        // fill is measured once, before anything else ran, at a depth of its own.
        for (const char* fill : {"return benchArrayFillBytes(200000);", "return benchArrayFillBytesNested(800000);"})
            arrayFillBytes[fill] = Con::evaluate(fill);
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
// Every workload in the three engines, with the result each must give.
#define ZEV_WORKLOAD(name, script, lua, tcl, result)                                                                   \
    BENCHMARK_CAPTURE(Script, name, script, result)->Unit(benchmark::kMillisecond);                                    \
    BENCHMARK_CAPTURE(Lua, name, lua, result)->Unit(benchmark::kMillisecond);                                          \
    BENCHMARK_CAPTURE(Tcl, name, tcl, result)->Unit(benchmark::kMillisecond)
ZEV_WORKLOAD(arrays1e4, "return benchArrays(10000);", "return tostring(benchArrays(10000))", "benchArrays 10000", "5000");
ZEV_WORKLOAD(arrays1e6, "return benchArrays(1000000);", "return tostring(benchArrays(1000000))", "benchArrays 1000000",
             "500000");
// The large arrays, against Lua only; each run first reports the heap per element of one fill.
void ScriptArrays(benchmark::State& state, const char* call, const char* expected, const char* fillBytes)
{
    state.counters["bytesPerElement"] = std::atof(E().arrayFillBytes[fillBytes].c_str());
    Script(state, call, expected);
}
void LuaArrays(benchmark::State& state, const char* call, const char* expected, const char* fillBytes)
{
    lua_State* L = E().lua;
    luaL_dostring(L, fillBytes);
    state.counters["bytesPerElement"] = lua_tonumber(L, -1);
    lua_pop(L, 1);
    Lua(state, call, expected);
}
BENCHMARK_CAPTURE(ScriptArrays, arraysStride2e5, "return benchArrayStride(200000);", "66667",
                  "return benchArrayFillBytes(200000);")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LuaArrays, arraysStride2e5, "return tostring(benchArrayStride(200000))", "66667",
                  "return benchArrayFillBytes(200000)")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptArrays, arraysStride8e5, "return benchArrayStride(800000);", "266667",
                  "return benchArrayFillBytesNested(800000);")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LuaArrays, arraysStride8e5, "return tostring(benchArrayStride(800000))", "266667",
                  "return benchArrayFillBytes(800000)")
    ->Unit(benchmark::kMillisecond);
ZEV_WORKLOAD(tak, "return benchTak(18, 12, 6);", "return tostring(benchTak(18, 12, 6))", "benchTak 18 12 6", "7");
ZEV_WORKLOAD(intLoops, "return benchIntLoops();", "return tostring(benchIntLoops())", "benchIntLoops", "11051");
ZEV_WORKLOAD(words, "return benchWords();", "return tostring(benchWords())", "benchWords", "499500");
ZEV_WORKLOAD(objects, "return benchObjects();", "return tostring(benchObjects())", "benchObjects", "90000");

BENCHMARK_MAIN();
