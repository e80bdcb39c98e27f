// The mini map and the big map: one frame of both over a map with 300 NPCs and monsters (200 NPCs
// the player has marked and 100 monsters in the game connection for the mini map, 200 NPC and 100
// monster places of the location table for the big map) and the five aims of the register, drawn
// through a painter that only counts its calls, so the figure is the maps' own CPU time (goal: at
// most 1 ms a frame). Its peer places the same number of marks from a plain array of positions
// and hands them to the same painter: what drawing that many marks costs at the least. Beside them
// the same frame through the GL painter on llvmpipe, which adds the driver's work. Then the height
// and the slope picture built from a terrain's 65,536 heights (goal: at most 5 ms each) against
// one plain pass that turns the same heights into an RGBA image of the same size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGLWindow.h"
#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "GameObjectUpdateWriter.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/GameLinkTargetTable.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/NpcDataRepository.h"
#include "GamePlay/GameObjects/NpcLocationTable.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/NpcObjectData.h"
#include "GamePlay/GameObjects/Player.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Network/GameConn.h"
#include "Network/PacketStream.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "TableWriter.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIStyle.h"
#include "UI/GameView/AimRegister.h"
#include "UI/GameView/MapPainter.h"
#include "UI/GameView/MapPictures.h"
#include "UI/GameView/UIBigViewMap.h"
#include "UI/GameView/UIBirdViewMap.h"
#include "Video/VideoDevice.h"

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kNpcs = 200;
constexpr int kMonsters = 100;
constexpr int kAims = 5;
// The big map's queried NPC, by its row in the query list (from 1).
constexpr int kQueriedNpc = 4;
// The map: square size 8 gives an extent of 2048 world units, -1024 to 1024 about the origin.
constexpr RHXi32 kSquareSize = 8;
constexpr RHXu32 kMapNumber = 1402;
// The mini map's marks lie within this distance of the player (at the origin), inside its disc.
constexpr RHXf32 kNearRadius = 400.0f;

// Counts the maps' drawing calls and draws nothing.
class CountingPainter : public IMapPainter
{
  public:
    void Picture(const CTextureRef&, const CRectI&, RHXf32, RHXf32, RHXf32, RHXf32, bool) override { ++calls; }
    void Marker(const CTextureRef&, const CRectI& dst, RHXf32) override
    {
        ++calls;
        benchmark::DoNotOptimize(dst);
    }
    void Line(const CPoint2F&, const CPoint2F&, const CColorF&) override { ++calls; }
    std::size_t calls = 0;
};

std::vector<RHXu16> gHeights;
bool TerrainSource(MapTerrainView& out)
{
    out.squareSize = kSquareSize;
    out.heights = gHeights.data();
    out.directory = "Data/Scene";
    out.fileName = "map1402.ter";
    return true;
}

// Rolling heights between 0 and 3000.
std::vector<RHXu16> RollingHeights()
{
    std::vector<RHXu16> heights(MapPictures::kSize * MapPictures::kSize);
    for (RHXu32 r = 0; r < MapPictures::kSize; ++r)
        for (RHXu32 c = 0; c < MapPictures::kSize; ++c)
            heights[r * MapPictures::kSize + c] =
                static_cast<RHXu16>(1500.0f + 750.0f * std::sin(static_cast<RHXf32>(r) * 0.07f) +
                                    750.0f * std::cos(static_cast<RHXf32>(c) * 0.05f + static_cast<RHXf32>(r) * 0.01f));
    return heights;
}

// Point i of n on a spiral of the radius about the origin.
CPoint3F Spiral(int i, int n, RHXf32 radius)
{
    const RHXf32 f = (static_cast<RHXf32>(i) + 0.5f) / static_cast<RHXf32>(n);
    const RHXf32 a = static_cast<RHXf32>(i) * 2.39996f;
    return {radius * std::sqrt(f) * std::cos(a), radius * std::sqrt(f) * std::sin(a), 0.0f};
}

CMatrixF At(const CPoint3F& where)
{
    CMatrixF m = GameObjectUpdate::IdentityMatrix();
    m.SetColumn(3, where);
    return m;
}

bool LoadTable(CGameDataTable& table, const char* kind, const std::string& rows)
{
    std::vector<unsigned char> bytes;
    std::string error;
    return TableWriter::Write(kind, TableWriter::ParseRows(rows), bytes, error) &&
           table.LoadBytes(bytes.data(), static_cast<RHXu32>(bytes.size()), kind);
}

// Console, textures and a hidden window on Mesa; the sample content's map pictures and map icons
// copied into a scratch folder under the names of map 1402; the player at the origin of map
// 1402 in a game connection that also holds the marked NPCs and the monsters; the tables of the
// big map's places; and both maps awake on the canvas as the play screen has them.
struct Environment
{
    std::string error;
    CUIMainWnd* canvas = nullptr;
    CUIBirdViewMap* miniMap = nullptr;
    CUIBigViewMap* bigMap = nullptr;
    CountingPainter painter;
    std::vector<CPoint3F> places; // every mark of both maps, for the peer

    // The copies are read while the environment is made, then removed whatever ends the process.
    struct ScratchFolder
    {
        std::string path;
        ~ScratchFolder()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
    };

    Environment()
    {
        char pattern[] = "/tmp/zev-mapviews-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        const ScratchFolder scratch{made ? made : ""};
        if (!made || !CopyFiles(made) || ::chdir(made) != 0)
        {
            error = "cannot prepare the scratch folder";
            return;
        }
        gHeights = RollingHeights();
        ClearFilePathCache();
        CStringTable::Create();
        CreateResourceManager();
        RegisterBitmapLoaders(*gResourceManager);
        const char* mods[] = {"Data"};
        gResourceManager->SetModPaths(1, mods);
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        registerUIStyleType();
        Con::init();
        CreateRootSets();
        const BenchGLWindow gl = OpenBenchGLWindow(kWidth, kHeight);
        if (!gl.context)
        {
            error = "no GL context";
            return;
        }
        CTextureManager::init();
        VideoState.device = new COpenGLVideoDevice;
        VideoState.windowDC = gl.window;
        MapTerrain::SetSource(&TerrainSource);
        if (!LoadTables() || !MakeWorld())
            return;
        Build();
        // The mini map reads its picture at its first render.
        if (miniMap)
        {
            CRectI all;
            all.Set(0, 0, kWidth, kHeight);
            miniMap->OnRender(miniMap->GetPosition(), all);
        }
    }

    static bool CopyFiles(const std::string& root)
    {
        namespace fs = std::filesystem;
        const std::string content = ZEV_CONTENT_DIR;
        std::error_code failed;
        fs::create_directories(root + "/Data/Scene/BirdViewMap", failed);
        fs::create_directories(root + "/Data/Icons", failed);
        const std::pair<const char*, const char*> files[] = {
            {"/Data/Missions/BirdViewMap/SamplePlain.jpg", "/Data/Scene/BirdViewMap/map1402.jpg"},
            {"/Data/Missions/BirdViewMap/SAMPLEPLAINB.jpg", "/Data/Scene/BirdViewMap/MAP1402B.jpg"},
            {"/Client/GUI/Skins_en/MapPlayerMark.png", "/Data/Icons/MapPlayerMark.png"},
            {"/Client/GUI/Skins_en/MapAimMark.png", "/Data/Icons/MapAimMark.png"},
            {"/Client/GUI/Skins_en/MapMonsterMark.png", "/Data/Icons/MapMonsterMark.png"},
            {"/Client/GUI/Skins_en/MapQuestMark.png", "/Data/Icons/MapQuestMark.png"},
            {"/Client/GUI/Skins_en/MapNpcMark.png", "/Data/Icons/MapNpcMark.png"},
            {"/Client/GUI/Skins_en/MapTeammateMark.png", "/Data/Icons/MapTeammateMark.png"}};
        for (const auto& [from, to] : files)
            if (!fs::copy_file(content + from, root + to, failed))
                return false;
        return true;
    }

    // The big map's places (200 NPCs and 100 monsters spread over the whole map, each at its point
    // link) and the datablock of the mini map's NPCs: one quest offered under the sample content's
    // condition, so each marked NPC shows its quest mark.
    bool LoadTables()
    {
        std::string locations, links;
        for (int i = 0; i < kNpcs + kMonsters; ++i)
        {
            const bool npc = i < kNpcs;
            char id[16];
            std::snprintf(id, sizeof id, "PL%08d", i);
            const std::string name = (npc ? "Npc " : "Monster ") + std::to_string(i);
            locations += name + "\t" + (npc ? "Npc_01" : "Monster_01") + "\t" + id + "\t" +
                         (npc ? "0x1005" : "0x10000") + "\t" + std::to_string(kMapNumber) + "\n";
            const CPoint3F at = Spiral(i, kNpcs + kMonsters, 1000.0f);
            links += std::string(id) + "\t" + name + "\t1\t" + std::to_string(static_cast<int>(at.x)) + "\t" +
                     std::to_string(static_cast<int>(at.y)) + "\t0\n";
        }
        if (!LoadTable(NpcLocationTable::Instance(), "npclocation", locations) ||
            !LoadTable(GameLinkTargetTable::Instance(), "pointlink", links) ||
            !LoadTable(NpcDataRepository::Instance(), "npc",
                       "Npc_01\tN0001\tElder Rowan\tVillage Elder\tnpc_01.png\tnpc.dts\t0\t1\t1001\t1\n"))
        {
            error = "a table did not load";
            return false;
        }
        return true;
    }

    // The connection with the player at the origin facing +y, the marked NPCs and the monsters
    // (camp 1, alive) near him.
    bool MakeWorld()
    {
        CGameConn* connection = CGameConn::CreateServerConnection(NetAddress{}, 1, 2);
        if (!connection)
        {
            error = "no game connection";
            return false;
        }
        auto* player = new Player;
        player->ApplyTransform(At({0, 0, 0}));
        connection->SetControlObject(player);
        CNpcObjectData* data = NpcDataRepository::Instance().Find("Npc_01");
        if (!data || ClientGameplayState::GetControlPlayer() != player)
        {
            error = "no player or no NPC datablock";
            return false;
        }
        for (int i = 0; i < kNpcs; ++i)
        {
            auto* npc = new CNpcObject;
            npc->OnNewDataBlock(data);
            const CPoint3F at = Spiral(i, kNpcs, kNearRadius);
            npc->ApplyTransform(At(at));
            connection->AddObject(npc);
            player->RefreshNpcMark(npc);
            places.push_back(at);
        }
        for (int i = 0; i < kMonsters; ++i)
        {
            auto* monster = new CMonsterObject;
            GameObjectUpdate update;
            const CPoint3F at = Spiral(i, kMonsters, kNearRadius * 0.9f);
            update.motion = GameObjectUpdate::Motion{At(at), {0, 0, 0}};
            update.monster = GameObjectUpdate::Monster{0, false, false, 1};
            std::vector<RHXu8> bytes = update.Bytes();
            CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
            monster->UnpackUpdate(nullptr, &in);
            monster->ApplyTransform(At(at));
            connection->AddObject(monster);
            places.push_back(at);
        }
        for (int i = 0; i < kNpcs + kMonsters; ++i)
            places.push_back(Spiral(i, kNpcs + kMonsters, 1000.0f));
        if (player->GetMarkedNpcs().size() != static_cast<std::size_t>(kNpcs))
        {
            error = "the NPCs are not marked";
            return false;
        }
        return true;
    }

    // The maps as the sample play screen declares them, with the aims of the map in the register
    // (filed under the map's display name) and the player's coordinate and clock labels.
    void Build()
    {
        for (int i = 0; i < kAims; ++i)
        {
            const CPoint3F at = Spiral(i, kAims, 300.0f);
            AimRegister::AddAim(CUIMainWnd::LookupMapNameByIdText("map1402"), static_cast<RHXi32>(at.x),
                                static_cast<RHXi32>(at.y), "Aim");
            places.push_back(at);
            places.push_back(at);
        }
        // The player's arrow on both maps and the queried NPC's second mark.
        places.push_back({0, 0, 0});
        places.push_back({0, 0, 0});
        places.push_back(Spiral(kQueriedNpc - 1, kNpcs + kMonsters, 1000.0f));
        Con::evaluate(
            "function DrawPing(%ms) { $World::Ping = %ms; }"
            "new CUIStyle(style_default) {};"
            "new CUIControlBase(Content) { extent = \"1024 768\";"
            " new CUIText(GUIWindow04_MapCoordinate) { profile = style_default; extent = \"128 18\"; };"
            " new CUIText(GUIWindow04_GMTtime) { profile = style_default; extent = \"128 18\"; };"
            " new CUIBirdViewMap(MiniMap) { profile = style_default; position = \"880 16\"; extent = \"128 128\";"
            "  IconFileName = \"Data/Icons/MapPlayerMark.png\"; IconBoundary = \"0 0 12 12\";"
            "  GoldBoxName = \"Data/Icons/MapAimMark.png\"; AimIconName = \"Data/Icons/MapAimMark.png\";"
            "  AimRect = \"0 0 10 10\"; MonsterName = \"Data/Icons/MapMonsterMark.png\"; MonsterRegion = \"0 0 8 8\";"
            "  PlayerIconName = \"Data/Icons/MapQuestMark.png\"; MailIconName = \"Data/Icons/MapQuestMark.png\";"
            "  ObjectsHandleFileName = \"Data/Icons/MapNpcMark.png\"; NPCRect = \"0 0 10 10\";"
            "  NPCNewRect = \"0 0 10 10\"; SplashFileName = \"Data/Icons/MapTeammateMark.png\";"
            "  SplashBoundary = \"0 0 8 8\"; };"
            " new CUIBigViewMap(BigMap) { profile = style_default; position = \"256 128\"; extent = \"512 512\";"
            "  IconFileName = \"Data/Icons/MapPlayerMark.png\"; IconBoundary = \"0 0 12 12\";"
            "  TeammateIconFileName = \"Data/Icons/MapTeammateMark.png\"; TeammateBoundary = \"0 0 8 8\";"
            "  NPCIconFileName = \"Data/Icons/MapNpcMark.png\"; NPCQueryName = \"Data/Icons/MapQuestMark.png\";"
            "  NPCTskCompltName = \"Data/Icons/MapQuestMark.png\"; NPCTskNewName = \"Data/Icons/MapQuestMark.png\";"
            "  MonsterIconFileName = \"Data/Icons/MapMonsterMark.png\"; AimIconFileName = "
            "\"Data/Icons/MapAimMark.png\";"
            "  AimRect = \"0 0 10 10\"; DisplayNpc = true; DisplayMonsters = true; };"
            "};");
        canvas = new CUIMainWnd;
        canvas->RegisterWithName("g_pMainWnd");
        Con::evaluate("g_pMainWnd.setContent(Content);");
        bigMap = dynamic_cast<CUIBigViewMap*>(LookupObject("BigMap"));
        if (bigMap)
            bigMap->SetQueryNpcIndex(kQueriedNpc);
        miniMap = dynamic_cast<CUIBirdViewMap*>(LookupObject("MiniMap"));
        if (!miniMap || !bigMap)
            error = "the maps were not made";
    }
};

Environment& Env()
{
    static Environment env;
    return env;
}

enum Maps
{
    kMiniMap = 1,
    kBigMap = 2,
    kBothMaps = 3
};

void MapFrame(Environment& env, int maps = kBothMaps)
{
    CRectI all;
    all.Set(0, 0, kWidth, kHeight);
    if (maps & kMiniMap)
        env.miniMap->OnRender(env.miniMap->GetPosition(), all);
    if (maps & kBigMap)
        env.bigMap->OnRender(env.bigMap->GetPosition(), all);
}

// The calls one frame of each map makes: its picture, the player's arrow, every NPC, monster and
// aim (on the big map the queried NPC's mark twice).
constexpr std::size_t kMiniMapCalls = 1 + 1 + kNpcs + kMonsters + kAims;
constexpr std::size_t kBigMapCalls = kMiniMapCalls + 1;

bool Ready(benchmark::State& state, Environment& env)
{
    if (!env.error.empty())
    {
        state.SkipWithError(env.error.c_str());
        return false;
    }
    return true;
}

// Frames of the maps through the counting painter, after a first frame shows that every mark is
// drawn.
void RunNullPainter(benchmark::State& state, int maps)
{
    Environment& env = Env();
    if (!Ready(state, env))
        return;
    IMapPainter::Set(&env.painter);
    env.painter.calls = 0;
    MapFrame(env, maps);
    const std::size_t calls = env.painter.calls;
    const std::size_t expected = (maps & kMiniMap ? kMiniMapCalls : 0) + (maps & kBigMap ? kBigMapCalls : 0);
    if (calls != expected)
    {
        IMapPainter::Set(nullptr);
        const std::string message =
            "the maps drew " + std::to_string(calls) + " marks, not " + std::to_string(expected);
        state.SkipWithError(message.c_str());
        return;
    }
    for (auto _ : state)
        MapFrame(env, maps);
    IMapPainter::Set(nullptr);
    state.counters["marks"] = static_cast<double>(calls);
}

void BM_MapFramesNullPainter(benchmark::State& state)
{
    RunNullPainter(state, kBothMaps);
}
BENCHMARK(BM_MapFramesNullPainter)->Unit(benchmark::kMicrosecond);

// Each map alone, to tell their shares apart.
void BM_MiniMapFrameNullPainter(benchmark::State& state)
{
    RunNullPainter(state, kMiniMap);
}
BENCHMARK(BM_MiniMapFrameNullPainter)->Unit(benchmark::kMicrosecond);

void BM_BigMapFrameNullPainter(benchmark::State& state)
{
    RunNullPainter(state, kBigMap);
}
BENCHMARK(BM_BigMapFrameNullPainter)->Unit(benchmark::kMicrosecond);

// The least a frame of that many marks can cost: each place mapped onto its control, tested
// against the disc and handed to the painter.
void BM_MarksFromArray(benchmark::State& state)
{
    Environment& env = Env();
    if (!Ready(state, env))
        return;
    IMapPainter::Set(&env.painter);
    CTextureRef mark("Data/Icons/MapNpcMark.png", TextureInterface, true);
    const RHXf32 extent = static_cast<RHXf32>(kSquareSize) * 256.0f;
    for (auto _ : state)
    {
        IMapPainter& painter = IMapPainter::Get();
        CRectI whole;
        whole.Set(0, 0, 512, 512);
        painter.Picture(mark, whole, 0.25f, 0.25f, 0.75f, 0.75f, false);
        painter.Picture(mark, whole, 0.2f, 0.2f, 0.8f, 0.8f, true);
        for (const CPoint3F& at : env.places)
        {
            const RHXf32 x = 256.0f + at.x * 512.0f / extent, y = 256.0f - at.y * 512.0f / extent;
            const RHXf32 dx = x - 256.0f, dy = y - 256.0f;
            if (dx * dx + dy * dy > 256.0f * 256.0f)
                continue;
            CRectI dst;
            dst.Set(static_cast<RHXi32>(x) - 4, static_cast<RHXi32>(y) - 4, 8, 8);
            painter.Marker(mark, dst, 0.0f);
        }
    }
    IMapPainter::Set(nullptr);
    state.counters["marks"] = static_cast<double>(env.places.size() + 2);
}
BENCHMARK(BM_MarksFromArray)->Unit(benchmark::kMicrosecond);

// The same frame drawn by the GL painter on llvmpipe, finished each time.
void BM_MapFramesOnMesa(benchmark::State& state)
{
    Environment& env = Env();
    if (!Ready(state, env))
        return;
    IMapPainter::Set(nullptr);
    CRectI all;
    all.Set(0, 0, kWidth, kHeight);
    GSurface::setClipRect(all);
    for (auto _ : state)
    {
        MapFrame(env);
        GLActiveTable.glFinish();
    }
}
BENCHMARK(BM_MapFramesOnMesa)->Unit(benchmark::kMicrosecond);

const std::vector<RHXu16>& Heights()
{
    static const std::vector<RHXu16> heights = RollingHeights();
    return heights;
}

void BM_BuildHeightImage(benchmark::State& state)
{
    for (auto _ : state)
    {
        CGraphicImage* image = MapPictures::BuildHeightImage(Heights().data());
        benchmark::DoNotOptimize(image->getBits());
        delete image;
    }
    state.counters["samples"] = static_cast<double>(Heights().size());
}
BENCHMARK(BM_BuildHeightImage)->Unit(benchmark::kMicrosecond);

void BM_BuildSlopeImage(benchmark::State& state)
{
    for (auto _ : state)
    {
        CGraphicImage* image = MapPictures::BuildSlopeImage(Heights().data());
        benchmark::DoNotOptimize(image->getBits());
        delete image;
    }
    state.counters["samples"] = static_cast<double>(Heights().size());
}
BENCHMARK(BM_BuildSlopeImage)->Unit(benchmark::kMicrosecond);

// One pass: each height's top byte into the four channels of a new image of the same size.
void BM_PlainImagePass(benchmark::State& state)
{
    const std::vector<RHXu16>& heights = Heights();
    for (auto _ : state)
    {
        auto* image = new CGraphicImage(MapPictures::kSize, MapPictures::kSize, false, RGBA);
        RHXu8* bits = image->getBits();
        for (std::size_t i = 0; i < heights.size(); ++i)
        {
            const RHXu8 v = static_cast<RHXu8>(heights[i] >> 4);
            bits[4 * i] = bits[4 * i + 1] = bits[4 * i + 2] = bits[4 * i + 3] = v;
        }
        benchmark::DoNotOptimize(image->getBits());
        delete image;
    }
    state.counters["samples"] = static_cast<double>(heights.size());
}
BENCHMARK(BM_PlainImagePass)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
