// Object model: lookups by id, by name and by a three-element path among 10,000 objects, and of one
// name or id again and again as a script loop makes them; field reads and writes by name on a
// script object; registering and deleting 100,000 objects; inserting into a scheduler that holds
// 10,000 events.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/ScriptObject.h"

namespace
{
constexpr int kPopulation = 10000;

// The root sets with kPopulation named objects spread over 100 groups under GuiGroup.
struct World
{
    World()
    {
        CStringTable::Create();
        // The class records' fields, so that field access by name meets a real field list.
        CClassBase::InitAllClasses();
        CreateRootSets();
        CGroupBase* gui = static_cast<CGroupBase*>(GetRootSet(RootSet::GuiGroup));
        for (int g = 0; g < 100; ++g)
        {
            auto* group = new CGroupBase;
            group->RegisterWithName(("Window" + std::to_string(g)).c_str());
            gui->AddObject(group);
            for (int i = 0; i < kPopulation / 100; ++i)
            {
                auto* object = new CObjectBase;
                object->RegisterWithName(("Control" + std::to_string(g) + "_" + std::to_string(i)).c_str());
                group->AddObject(object);
                ids.push_back(object->GetId());
                names.push_back(object->GetName());
                paths.push_back("GuiGroup/Window" + std::to_string(g) + "/" + object->GetName());
            }
        }
    }
    ~World()
    {
        DeleteRootSets();
        CStringTable::Destroy();
    }
    std::vector<RHXi32> ids;
    std::vector<std::string> names;
    std::vector<std::string> paths;
};

World& TheWorld()
{
    static World world;
    return world;
}

void BM_LookupById(benchmark::State& state)
{
    World& w = TheWorld();
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(LookupObjectById(w.ids[i]));
        i = (i + 7919) % w.ids.size();
    }
}
BENCHMARK(BM_LookupById);

void BM_LookupByName(benchmark::State& state)
{
    World& w = TheWorld();
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(LookupObject(w.names[i].c_str()));
        i = (i + 7919) % w.names.size();
    }
}
BENCHMARK(BM_LookupByName);

void BM_LookupByPath3(benchmark::State& state)
{
    World& w = TheWorld();
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(LookupObject(w.paths[i].c_str()));
        i = (i + 7919) % w.paths.size();
    }
}
BENCHMARK(BM_LookupByPath3);

// One name looked up again and again (a script loop on "%o.field"), as a plain text and as a text
// of known length (what the interpreter has on its stack).
void BM_LookupRepeatedName(benchmark::State& state)
{
    World& w = TheWorld();
    const std::string name = w.names[w.names.size() / 2];
    for (auto _ : state)
        benchmark::DoNotOptimize(LookupObject(name.c_str()));
}
BENCHMARK(BM_LookupRepeatedName);

void BM_LookupRepeatedNameOfKnownLength(benchmark::State& state)
{
    World& w = TheWorld();
    const std::string name = w.names[w.names.size() / 2];
    for (auto _ : state)
        benchmark::DoNotOptimize(LookupObject(name.c_str(), name.size()));
}
BENCHMARK(BM_LookupRepeatedNameOfKnownLength);

void BM_LookupIdTextOfKnownLength(benchmark::State& state)
{
    World& w = TheWorld();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < w.ids.size(); i += 97)
        texts.push_back(std::to_string(w.ids[i]));
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(LookupObject(texts[i].c_str(), texts[i].size()));
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_LookupIdTextOfKnownLength);

// "%o.count = %o.count + 1" on a script object, whose class has fields of its own: one read and
// one write of a dynamic field by name, the write with the length of its text known.
void BM_DynamicFieldReadAndWrite(benchmark::State& state)
{
    TheWorld();
    CScriptObject object;
    object.SetFlags(ObjectFlags::MemberFieldsOpen);
    const char* count = gStringTable->Intern("count");
    object.SetFieldText(count, nullptr, "0");
    const std::string values[] = {"9", "10", "99", "100", "12345"};
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(object.GetFieldText(count, nullptr));
        object.SetFieldText(count, nullptr, values[i].c_str(), values[i].size());
        i = i + 1 == std::size(values) ? 0 : i + 1;
    }
}
BENCHMARK(BM_DynamicFieldReadAndWrite);

void BM_RegisterAndDelete100k(benchmark::State& state)
{
    TheWorld();
    constexpr int kCount = 100000;
    std::vector<CObjectBase*> objects(kCount);
    for (auto _ : state)
    {
        for (CObjectBase*& object : objects)
        {
            object = new CObjectBase;
            object->Register();
        }
        for (CObjectBase* object : objects)
            object->DeleteObject();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RegisterAndDelete100k)->Unit(benchmark::kMillisecond);

class NullEvent : public CGameEventBase
{
  public:
    void Process(CObjectBase*) override {}
};

void BM_PostIntoScheduler10k(benchmark::State& state)
{
    TheWorld();
    CObjectBase* target = GetRootGroup();
    ResetEventQueue();
    for (int i = 0; i < 10000; ++i)
        PostTimedEvent(target, new NullEvent, 1000 + static_cast<RHXu32>(i));
    RHXu32 when = 1000;
    for (auto _ : state)
    {
        // Spread over the queue's span, then cancelled so that the queue keeps 10,000 events.
        const RHXi32 id = PostTimedEvent(target, new NullEvent, when);
        when = 1000 + (when - 1000 + 3571) % 10000;
        state.PauseTiming();
        CancelTimedEvent(id);
        state.ResumeTiming();
    }
    ResetEventQueue();
}
BENCHMARK(BM_PostIntoScheduler10k);
} // namespace

BENCHMARK_MAIN();
