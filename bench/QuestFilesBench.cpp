// Reading the quests a full log holds: 200 quest step files of 10 records each through the quest
// view's step reader (records parsed, texts substituted) and a 2,000-record query list through its
// query reader (entries built and indexed), beside reading the same bytes raw through the resource
// manager. The goal for the whole read is 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Common/FilePath.h"
#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"
#include "QuestFileWriter.h"
#include "UI/Core/UIMissionView.h"

namespace
{
constexpr int kQuestFiles = 200;
constexpr int kStepsPerFile = 10;
constexpr int kQueryRecords = 2000;

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder of quest files that is the working directory, with the resource manager over it.
struct Environment
{
    std::filesystem::path folder;
    std::filesystem::path previous;
    std::vector<std::string> paths;

    Environment()
    {
        char name[] = "/tmp/zev_quest_bench_XXXXXX";
        folder = mkdtemp(name);
        previous = std::filesystem::current_path();
        for (int q = 0; q < kQuestFiles; ++q)
        {
            std::vector<QuestStepFixture> steps(kStepsPerFile);
            for (int s = 0; s < kStepsPerFile; ++s)
            {
                QuestStepFixture& step = steps[s];
                step.questId = static_cast<std::int16_t>(1001 + q);
                step.level = static_cast<std::int16_t>(s);
                step.name = "Quest " + std::to_string(q);
                step.description = "Bring <<I021005>> pelts, <PLAYNAME>, <young fellow/little girl>. " + std::string(300, 'd');
                step.objective = "Step <<step>> of the quest. " + std::string(200, 'o');
                step.tracking = "Hunt;Return";
                step.conditionName = "step";
                step.conditionValue = std::to_string(s);
                step.npcName = "NPC_01_002";
                step.items[0] = {"ITEM02_1_005", 5};
            }
            const std::string path = "Data/Mission/" + std::to_string(1001 + q) + ".mi";
            Write(folder / path, QuestFileWriter::StepFile(steps));
            paths.push_back(path);
        }
        std::vector<QuestQueryFixture> queries(kQueryRecords);
        for (int i = 0; i < kQueryRecords; ++i)
        {
            QuestQueryFixture& q = queries[i];
            q.questId = static_cast<std::int16_t>(1001 + i);
            q.mapId = static_cast<std::int16_t>(1 + i % 20);
            q.level = static_cast<std::int16_t>(i % 60);
            q.category = static_cast<std::uint8_t>(1 + i % 4);
            q.difficulty = static_cast<std::uint8_t>(i % 5);
            q.name = "Quest " + std::to_string(i);
            q.description = std::string(400, 'q');
            q.npcName = "NPC_" + std::to_string(10 + i % 50) + "_" + std::to_string(100 + i % 7);
            q.items[0] = {"ITEM01_0_001", 1};
        }
        Write(folder / QuestFiles::kQueryPath, QuestFileWriter::QueryFile(queries));
        paths.push_back(QuestFiles::kQueryPath);
        std::filesystem::current_path(folder);
        CStringTable::Create();
        CreateResourceManager();
        const char* mods[] = {"Data"};
        gResourceManager->SetModPaths(1, mods);
    }
    ~Environment()
    {
        DestroyResourceManager();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
};

Environment& Env()
{
    static Environment env;
    return env;
}

void BM_QuestViewReads(benchmark::State& state)
{
    Environment& env = Env();
    const QuestTextSubstitution::Variables variables = {{"step", "3"}, {"I021005", "x"}, {"I0210051", "5"}};
    for (auto _ : state)
    {
        CUIMissionView view;
        for (int q = 0; q < kQuestFiles; ++q)
            benchmark::DoNotOptimize(view.ReadMissionFile(1001 + q, variables));
        view.LoadMissionQuery();
        if (view.QueryEntries().size() != static_cast<std::size_t>(kQueryRecords))
            state.SkipWithError("the query list was not read");
    }
    (void)env;
}
BENCHMARK(BM_QuestViewReads)->Unit(benchmark::kMillisecond);

void BM_RawReads(benchmark::State& state)
{
    Environment& env = Env();
    std::vector<char> buffer(kQueryRecords * QuestQueryRecord::kSize + 64);
    for (auto _ : state)
        for (const std::string& path : env.paths)
        {
            CStreamGuard stream(gResourceManager->OpenStream(path.c_str()));
            if (!stream)
            {
                state.SkipWithError("a quest file is missing");
                break;
            }
            stream->Read(stream->GetStreamSize(), buffer.data());
            benchmark::DoNotOptimize(buffer.data());
        }
}
BENCHMARK(BM_RawReads)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
