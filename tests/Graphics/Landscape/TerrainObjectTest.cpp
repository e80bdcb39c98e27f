// The terrain block: placement and height queries on the test hill, materials, empty squares,
// steep bits, the ghost update with its writer, and the refusals of bad updates.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "ConsoleCapture.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Scene/TerrainBlender.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TerrainFixtures.h"
#include "TerrainUpdateWriter.h"

namespace
{
std::vector<RHXu8> Pack(const std::string& bits)
{
    std::vector<RHXu8> bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            bytes[i / 8] |= static_cast<RHXu8>(1u << (i % 8));
    return bytes;
}

std::string Bits32(RHXu32 v)
{
    std::string s;
    for (int i = 0; i < 32; ++i)
        s += (v >> i) & 1u ? '1' : '0';
    return s;
}

// The empty string: no Huffman coding (0) and length 0 in 8 bits.
const std::string kEmptyString = "0" + std::string(8, '0');

// The analytic hill of the test terrain at a vertex, in world units.
RHXf32 Hill(RHXi32 x, RHXi32 y)
{
    const double dx = 64.0 - (x & 127), dy = 64.0 - (y & 127);
    const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy) / 64.0);
    return RHXf32(RHXu16((1.0 - d) * (1.0 - d) * 20000.0)) / 32.0f;
}
} // namespace

class TerrainObjectTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        env.Eval("makeTestTerrain(\"Data/Missions/hill.ter\", \"grass\", \"rock\");");
        env.Rescan();
    }
    void TearDown() override
    {
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            if (CObjectBase* object = ObjectRegistry::IdDictionary()->Find(*it))
                object->DeleteObject();
    }
    CTerrainObject* Server(const char* file = "Data/Missions/hill.ter", const char* name = nullptr)
    {
        auto* block = new CTerrainObject;
        block->SetTerrainFileName(file);
        const bool ok = name ? block->RegisterWithName(name) : block->Register();
        if (!ok)
        {
            delete block;
            return nullptr;
        }
        owned.push_back(block->GetId());
        return block;
    }
    static std::vector<RHXu8> Packed(CTerrainObject& block, RHXu32 mask)
    {
        std::vector<RHXu8> buffer(4096 + block.GetEmptySquares().Count() * 4, 0);
        CPacketStream out(buffer.data(), static_cast<RHXi32>(buffer.size()));
        RHXu32 remaining2 = 0;
        block.PackUpdate(nullptr, mask, 0, &out, remaining2);
        buffer.resize(static_cast<std::size_t>(out.GetBytePosition()));
        return buffer;
    }
    static void Read(CTerrainObject& block, std::vector<RHXu8> bytes)
    {
        CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
        block.UnpackUpdate(nullptr, &in);
    }
    // A ghost made from an update, registered (OnAdd) when asked.
    CTerrainObject* Ghost(const std::vector<RHXu8>& update, bool add = true)
    {
        auto* ghost = new CTerrainObject;
        ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
        Read(*ghost, update);
        if (add && !ghost->Register())
        {
            delete ghost;
            return nullptr;
        }
        if (!add)
        {
            ghosts.emplace_back(ghost);
            return ghost;
        }
        owned.push_back(ghost->GetId());
        return ghost;
    }
    static std::string NetError() { return CNetConn::GetLastErrorBuffer(); }

    TerrainEnvironment env;
    std::vector<RHXi32> owned;
    std::vector<std::unique_ptr<CTerrainObject>> ghosts;
};

TEST_F(TerrainObjectTest, theBlockCentresItselfAndAnswersTheHillAtWorldPoints)
{
    CTerrainObject* block = Server("Data/Missions/hill.ter", "Terrain");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetWorldPosition().x, -1024.0f);
    EXPECT_EQ(block->GetWorldPosition().y, -1024.0f);
    EXPECT_TRUE(block->HasGlobalBounds());
    EXPECT_EQ(block->GetTypeMask() & CTerrainObject::kTypeBits, CTerrainObject::kTypeBits);
    EXPECT_EQ(block->GetNetFlags() & 0x140u, 0x140u);
    EXPECT_NE(block->GetFileCrc(), 0u);

    const CPoint3F origin = block->GetWorldPosition();
    RHXf32 h = 0;
    // Vertices: world (0, 0) is vertex (128, 128), (-512, -512) the peak (64, 64).
    const std::pair<RHXi32, RHXi32> vertices[] = {{128, 128}, {64, 64}, {100, 70}, {0, 0}, {255, 3}, {191, 200}};
    for (auto [vx, vy] : vertices)
    {
        ASSERT_TRUE(block->getHeight(vx * 8.0f, vy * 8.0f, &h));
        EXPECT_FLOAT_EQ(h, Hill(vx, vy)) << vx << "," << vy;
        const RHXf32 world = std::stof(env.Eval(("return getTerrainHeight(\"" + std::to_string(vx * 8 + origin.x) +
                                                 " " + std::to_string(vy * 8 + origin.y) + "\");")
                                                    .c_str()));
        EXPECT_NEAR(world, Hill(vx, vy), 1e-3f) << vx << "," << vy; // the console prints a few digits
    }
    // Local (-0.5, 3) lies in square (255, 0): between vertices x = 255 and 0 (wrapped).
    ASSERT_TRUE(block->getHeight(-0.5f, 3.0f, &h));
    EXPECT_GE(h, std::min(Hill(255, 0), Hill(0, 1)) - 1e-3f);
    EXPECT_LE(h, std::max({Hill(255, 0), Hill(0, 0), Hill(255, 1), Hill(0, 1)}) + 1e-3f);
    RHXf32 wrapped = 0;
    ASSERT_TRUE(block->getHeight(-0.5f + 2048.0f * 3, 3.0f - 2048.0f, &wrapped));
    EXPECT_FLOAT_EQ(h, wrapped);

    // Normals against finite differences of the heights, away from the triangle edges.
    for (auto [x, y] : {std::pair{340.3f, 420.6f}, {700.2f, 512.9f}, {515.5f, 300.25f}, {20.7f, 1500.1f}})
    {
        CPoint3F n, m;
        RHXf32 hh = 0;
        ASSERT_TRUE(block->getNormal(x, y, &n, true));
        ASSERT_TRUE(block->getHeightAndNormal(x, y, &m, &hh, true));
        EXPECT_EQ(n.x, m.x);
        const RHXf32 e = 0.1f;
        RHXf32 hx0, hx1, hy0, hy1;
        block->getHeight(x - e, y, &hx0);
        block->getHeight(x + e, y, &hx1);
        block->getHeight(x, y - e, &hy0);
        block->getHeight(x, y + e, &hy1);
        CPoint3F fd{-(hx1 - hx0) / (2 * e), -(hy1 - hy0) / (2 * e), 1.0f};
        fd.Normalize();
        EXPECT_NEAR(n.x, fd.x, 2e-3f) << x << "," << y;
        EXPECT_NEAR(n.y, fd.y, 2e-3f) << x << "," << y;
        EXPECT_NEAR(n.z, fd.z, 2e-3f) << x << "," << y;
        EXPECT_FLOAT_EQ(hh,
                        [&]
                        {
                            RHXf32 v;
                            block->getHeight(x, y, &v);
                            return v;
                        }());
    }
    // On the diagonal of a split square both triangles give the same height.
    RHXf32 onDiagonal = 0, justAbove = 0;
    block->getHeight(100 * 8 + 3.0f, 60 * 8 + 3.0f, &onDiagonal);
    block->getHeight(100 * 8 + 3.0f, 60 * 8 + 3.0001f, &justAbove);
    EXPECT_NEAR(onDiagonal, justAbove, 1e-2f);
}

TEST_F(TerrainObjectTest, steepBitsMarkTheHillSidesAndEmptySquaresAnswerNothing)
{
    CTerrainObject* block = Server();
    ASSERT_NE(block, nullptr);
    CTerrainFile* file = block->getFile();
    ASSERT_NE(file, nullptr);
    // Flat ground between the hills and far down their sides; steep near the peaks.
    EXPECT_FALSE(file->levelEntry(0, 0, 0).flags & TerrainFlags::kSteep);
    EXPECT_FALSE(file->levelEntry(0, 64, 10).flags & TerrainFlags::kSteep);
    EXPECT_TRUE(file->levelEntry(0, 64, 44).flags & TerrainFlags::kSteep);
    EXPECT_TRUE(file->levelEntry(0, 64, 64).flags & TerrainFlags::kSteep); // the peak is a cone

    file->getSquare(10, 20).flags |= CTerrainFile::kSquareEmpty;
    block->packEmptySquares();
    ASSERT_EQ(block->GetEmptySquares().Count(), 1u);
    EXPECT_EQ(block->GetEmptySquares()[0], RHXi32(20 * 256 + 10 + (1 << 16)));
    ASSERT_TRUE(block->unpackEmpties());
    RHXf32 h = 0;
    CPoint3F n;
    EXPECT_FALSE(block->getHeight(10 * 8 + 4.0f, 20 * 8 + 4.0f, &h));
    EXPECT_FALSE(block->getNormal(10 * 8 + 4.0f, 20 * 8 + 4.0f, &n, true));
    EXPECT_TRUE(block->getHeight(11 * 8 + 4.0f, 20 * 8 + 4.0f, &h));
    // A hole is also steep (its normal query fails), and the block record masks it.
    EXPECT_TRUE(file->levelEntry(0, 10, 20).flags & TerrainFlags::kSteep);
    EXPECT_EQ(file->blocks[5 * 64 + 2].emptyMask, 1u << (0 * 4 + 2));
    EXPECT_TRUE(file->levelEntry(0, 10, 20).flags & TerrainFlags::kEmpty);
    EXPECT_FALSE(file->levelEntry(1, 10, 20).flags & TerrainFlags::kEmpty);
}

TEST_F(TerrainObjectTest, emptyRunsPackToAHundredAndABadRunStopsWithItsError)
{
    CTerrainObject* block = Server();
    ASSERT_NE(block, nullptr);
    CTerrainFile* file = block->getFile();
    for (RHXu32 i = 0; i < 100; ++i)
        file->squares[i * 3].flags |= CTerrainFile::kSquareEmpty;
    {
        ConsoleCapture console;
        block->packEmptySquares();
        EXPECT_EQ(block->GetEmptySquares().Count(), 100u);
        EXPECT_TRUE(console.Lines().empty());
    }
    file->squares[1000].flags |= CTerrainFile::kSquareEmpty;
    {
        ConsoleCapture console;
        block->packEmptySquares();
        EXPECT_EQ(block->GetEmptySquares().Count(), 100u);
        EXPECT_TRUE(console.Contains(
            "CTerrainObject::packEmptySquares: More than 100 run pairs encountered.  Extras will not persist."));
    }
    // 65530 + 10: the six squares up to 65535 are marked, then the error.
    block->GetEmptySquares().Clear();
    block->GetEmptySquares().PushBack(5 + (2 << 16));
    block->GetEmptySquares().PushBack(65530 + (10 << 16));
    ConsoleCapture console;
    EXPECT_FALSE(block->unpackEmpties());
    EXPECT_TRUE(console.Contains("CTerrainObject::unpackEmpties: invalid entry."));
    EXPECT_TRUE(file->squares[6].flags & CTerrainFile::kSquareEmpty);
    EXPECT_TRUE(file->squares[65535].flags & CTerrainFile::kSquareEmpty);
    EXPECT_TRUE(file->squares[65530].flags & CTerrainFile::kSquareEmpty);
    EXPECT_FALSE(file->squares[1000].flags & CTerrainFile::kSquareEmpty);
}

TEST_F(TerrainObjectTest, theInitialAndEmptiesUpdatesHaveTheDocumentedBitsAndTheWriterMatches)
{
    CTerrainObject* block = Server();
    ASSERT_NE(block, nullptr);
    block->SetTerrainFileName("");
    block->SetFileCrc(0xA1B2C3D4);
    block->SetBumpParameters(0.0f, 0.25f, 6);
    block->SetSquareSize(4);
    block->GetEmptySquares().PushBack(7 + (3 << 16));
    const std::string runs = Bits32(1) + Bits32(7 + (3 << 16));
    const std::string initial = "1" + Bits32(0xA1B2C3D4) + kEmptyString + kEmptyString + kEmptyString +
                                Bits32(std::bit_cast<RHXu32>(0.0001f)) + Bits32(std::bit_cast<RHXu32>(0.25f)) +
                                Bits32(6) + Bits32(4) + runs;
    {
        ConsoleCapture console;
        // Mask 5 carries the initial part only.
        EXPECT_EQ(Packed(*block, 5), Pack(initial));
        EXPECT_TRUE(console.Contains("Bump scale cannot be less than or equal to 0.  Setting to 0.0001."));
        EXPECT_EQ(block->GetBumpScale(), 0.0001f);
    }
    EXPECT_EQ(Packed(*block, 4), Pack("01" + runs));
    EXPECT_EQ(Packed(*block, 0), Pack("00"));

    TerrainUpdate update;
    update.initial = TerrainUpdate::Initial{0xA1B2C3D4, "", "", "", 0.0001f, 0.25f, 6, 4};
    update.runs = {7 + (3 << 16)};
    EXPECT_EQ(update.Bytes(), Pack(initial));
    update.initial.reset();
    update.emptiesOnly = true;
    EXPECT_EQ(update.Bytes(), Pack("01" + runs));
}

TEST_F(TerrainObjectTest, aGhostFromTheServersUpdateLoadsTheFileAndFollowsLaterEmptiesUpdates)
{
    CTerrainObject* server = Server();
    ASSERT_NE(server, nullptr);
    server->getFile()->getSquare(3, 4).flags |= CTerrainFile::kSquareEmpty;
    server->packEmptySquares();
    server->SetTextureNames("Data/Missions/detail", "");
    // The server's own CRC and settings through the writer's layout.
    TerrainUpdate update;
    update.initial = TerrainUpdate::Initial{
        server->GetFileCrc(), "Data/Missions/hill.ter", "Data/Missions/detail", "", 1.0f, 0.01f, 8, 8};
    update.runs = {RHXu32(server->GetEmptySquares()[0])};
    EXPECT_EQ(update.Bytes(), Packed(*server, CTerrainObject::kInitialMask));

    // The ghost shares the server's file entry here; its flags come from the file as loaded, so
    // the runs of the initial part wait for the first empties update.
    // A bump texture that cannot be loaded is reported; the block comes without bump.
    update.initial->bumpTexture = "Data/Missions/bump";
    ConsoleCapture console;
    CTerrainObject* ghost = Ghost(update.Bytes());
    ASSERT_NE(ghost, nullptr) << NetError();
    EXPECT_TRUE(console.Contains("Error: missing bump map texture"));
    EXPECT_TRUE(ghost->GetBumpTexture().isNull());
    EXPECT_TRUE(console.Contains("Missing terrain texture: Data/Missions/grass"));
    EXPECT_TRUE(console.Contains("Missing terrain texture: Data/Missions/rock"));
    EXPECT_STREQ(ghost->GetDetailTextureName(), "Data/Missions/detail");
    EXPECT_EQ(ghost->GetEmptySquares().Count(), 1u);
    RHXf32 h = 0;
    ASSERT_TRUE(ghost->getHeight(64 * 8.0f, 64 * 8.0f, &h));
    EXPECT_FLOAT_EQ(h, 625.0f);
    // The client builds its blend set (two materials, blank images: there are no bitmaps) and a
    // neutral light map.
    ASSERT_NE(ghost->GetBlender(), nullptr);
    EXPECT_EQ(ghost->GetBlender()->GetMaterialCount(), 2u);
    ASSERT_NE(ghost->GetLightMap(), nullptr);
    EXPECT_EQ(ghost->GetLightMap()->getWidth(), 512u);
    const auto* texels = reinterpret_cast<const RHXu16*>(ghost->GetLightMap()->getBits());
    EXPECT_TRUE(std::all_of(texels, texels + 512 * 512, [](RHXu16 t) { return t == 0x7BDF; }));

    // An empties update takes the ground away; a later one without that run gives it back.
    TerrainUpdate empties;
    empties.emptiesOnly = true;
    empties.runs = {RHXu32(20 * 256 + 30 + (2 << 16))};
    Read(*ghost, empties.Bytes());
    EXPECT_FALSE(ghost->getHeight(30 * 8 + 1.0f, 20 * 8 + 1.0f, &h));
    EXPECT_FALSE(ghost->getHeight(31 * 8 + 1.0f, 20 * 8 + 1.0f, &h));
    EXPECT_TRUE(ghost->getHeight(32 * 8 + 1.0f, 20 * 8 + 1.0f, &h));
    EXPECT_TRUE(ghost->getHeight(3 * 8 + 1.0f, 4 * 8 + 1.0f, &h)); // not in this update: solid
    empties.runs = {};
    Read(*ghost, empties.Bytes());
    EXPECT_TRUE(ghost->getHeight(30 * 8 + 1.0f, 20 * 8 + 1.0f, &h));
    EXPECT_TRUE(NetError().empty()) << NetError();
}

TEST_F(TerrainObjectTest, aGhostWithAnotherCrcOrAMissingFileIsRefusedWithItsText)
{
    CTerrainObject* server = Server();
    ASSERT_NE(server, nullptr);
    TerrainUpdate update;
    update.initial = TerrainUpdate::Initial{server->GetFileCrc() ^ 1, "Data/Missions/hill.ter", "", "", 1, 0.01f, 8, 8};
    EXPECT_EQ(Ghost(update.Bytes()), nullptr);
    EXPECT_EQ(NetError(), "Your terrain file doesn't match the version that is running on the server.");

    update.initial->terrainFile = "Data/Missions/none.ter";
    EXPECT_EQ(Ghost(update.Bytes()), nullptr);
    EXPECT_EQ(NetError(), "You are missing a file needed to Play this mission: Data/Missions/none.ter");
    // A server block never compares CRCs, and fails on a missing file without a net error.
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    EXPECT_EQ(Server("Data/Missions/none.ter"), nullptr);
    EXPECT_TRUE(NetError().empty());
}

TEST_F(TerrainObjectTest, forgedUpdatesAreRefusedBeforeAnythingChanges)
{
    struct Case
    {
        const char* what;
        std::vector<RHXu8> bytes;
    };
    const auto initial = [](RHXi32 squareSize, const char* file, const char* detail)
    {
        TerrainUpdate u;
        u.initial = TerrainUpdate::Initial{1, file, detail, "", 1, 0.01f, 8, squareSize};
        return u.Bytes();
    };
    // Run counts beyond the grid or beyond the bits the packet holds.
    const auto countOnly = [](RHXu32 count, bool empties)
    {
        std::string bits = empties ? "01"
                                   : "1" + Bits32(1) + kEmptyString + kEmptyString + kEmptyString + Bits32(0) +
                                         Bits32(0) + Bits32(8) + Bits32(8);
        bits += Bits32(count) + Bits32(5) + Bits32(6);
        return Pack(bits);
    };
    const Case cases[] = {
        {"square size 0", initial(0, "Data/Missions/hill.ter", "")},
        {"square size -8", initial(-8, "Data/Missions/hill.ter", "")},
        {"absolute file", initial(8, "/etc/hill.ter", "")},
        {"climbing file", initial(8, "Data/../../hill.ter", "")},
        {"backslash texture", initial(8, "Data/Missions/hill.ter", "Data\\detail")},
        {"drive texture", initial(8, "Data/Missions/hill.ter", "c:detail")},
        {"65537 runs", countOnly(65537, false)},
        {"3 runs, 2 sent", countOnly(3, false)},
        {"empties: 1000 runs, 2 sent", countOnly(1000, true)},
        {"empties: 4294967295 runs", countOnly(0xFFFFFFFFu, true)},
    };
    for (const Case& c : cases)
    {
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        CTerrainObject* ghost = Ghost(c.bytes, false);
        EXPECT_EQ(NetError(), "Invalid terrain update.") << c.what;
        EXPECT_EQ(ghost->GetSquareSize(), 8) << c.what;
        EXPECT_EQ(ghost->GetTerrainFileName(), nullptr) << c.what;
        EXPECT_EQ(ghost->GetEmptySquares().Count(), 0u) << c.what;
    }
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    CTerrainObject* ghost = Ghost(countOnly(2, false), false);
    EXPECT_TRUE(NetError().empty());
    EXPECT_EQ(ghost->GetEmptySquares().Count(), 2u);
}

TEST_F(TerrainObjectTest, materialsAreAddedByNameAndMapToTheirPropertiesAtWorldPoints)
{
    auto* map = new CMaterialPropertyMap;
    ASSERT_TRUE(map->RegisterWithName(CMaterialPropertyMap::kObjectName));
    owned.push_back(map->GetId());
    for (const char* name : {"stone", "grass", "rock"})
    {
        const char* argv[] = {name, "sound: 1"};
        map->addMapping(2, argv);
    }
    CTerrainObject* block = Server();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetMaterialPropertyIndex(0), 1);
    EXPECT_EQ(block->GetMaterialPropertyIndex(1), 2);
    EXPECT_EQ(block->GetMaterialPropertyIndex(2), -1);
    // Columns 0..127 are grass, 128..255 rock; world x = -1024 is column 0.
    EXPECT_EQ(block->getMaterialProperty({-1024.0f + 3.9f, 0.0f, 0.0f}), 1);
    EXPECT_EQ(block->getMaterialProperty({-1024.0f + 128 * 8.0f, 0.0f, 0.0f}), 2);
    EXPECT_EQ(block->getMaterialProperty({-1024.0f - 5.0f, 0.0f, 0.0f}), 2); // vertex 255, wrapped
    RHXu8 weights[36];
    block->GetMaterialWeights(127, 5, weights);
    EXPECT_EQ(weights[0], 255);
    EXPECT_EQ(weights[1], 0);

    EXPECT_EQ(block->addMaterial("ROCK"), 1);
    EXPECT_EQ(block->addMaterial("sand"), 2);
    ASSERT_NE(block->getFile()->alphaMaps[2], nullptr);
    EXPECT_EQ(block->getFile()->alphaMaps[2][999], 0);
    for (RHXi32 i = 3; i < 36; ++i)
        EXPECT_EQ(block->addMaterial(("m" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(block->addMaterial("one too many"), -1);

    // The material property names drop "terrain." and anything up to the last "/".
    const char* names[] = {"terrain.grass", "Art/Ground/rock", "Terrain.stone"};
    block->getFile()->setMaterialNames(3, names);
    // A second block attaches the same (shared) file.
    CTerrainObject* second = Server();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getFile(), block->getFile());
    EXPECT_EQ(second->GetMaterialPropertyIndex(0), 1);
    EXPECT_EQ(second->GetMaterialPropertyIndex(1), 2);
    EXPECT_EQ(second->GetMaterialPropertyIndex(2), -1);
}

TEST_F(TerrainObjectTest, theScriptMethodsSaveTheFileAndSetItsScripts)
{
    CTerrainObject* block = Server("Data/Missions/hill.ter", "HillBlock");
    ASSERT_NE(block, nullptr);
    env.Eval("HillBlock.SetTextureScript(\"paint();\");");
    env.Eval("HillBlock.SetHeightfieldScript(\"raise();\");");
    EXPECT_EQ(env.Eval("return HillBlock.GetTextureScript();"), std::string("paint();"));
    EXPECT_EQ(env.Eval("return HillBlock.GetHeightfieldScript();"), std::string("raise();"));
    // The block places itself: it has no "position" field of its own; "squareSize" is one.
    EXPECT_EQ(env.Eval("return HillBlock.squareSize;"), std::string("8"));
    EXPECT_EQ(env.Eval("return HillBlock.position;"), std::string(""));
    EXPECT_EQ(env.Eval("return HillBlock.save(\"Data/Missions/copy\");"), std::string("1"));
    EXPECT_EQ(env.Eval("return HillBlock.save(\"Data/Missions/other.TER\");"), std::string("1"));
    EXPECT_EQ(env.Eval("return HillBlock.save(\"../copy\");"), std::string("0"));
    auto copy = ReadTer(ReadFile(env.Root() / "Data/Missions/copy.ter"));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getTextureScript(), "paint();");
    EXPECT_STREQ(copy->getHeightfieldScript(), "raise();");
    EXPECT_EQ(copy->getHeight(64, 64), 20000);
    EXPECT_TRUE(std::filesystem::exists(env.Root() / "Data/Missions/other.TER"));
    EXPECT_FALSE(std::filesystem::exists(env.Root() / "Data/Missions/other.TER.ter"));
}

TEST(TerrainPackColor, clampsEachComponentIntoItsFiveBitField)
{
    struct Case
    {
        RHXf32 r, g, b;
        RHXu16 expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0x0001},
        {1.0f, 1.0f, 1.0f, 0xFFFF},
        {0.5f, 0.5f, 0.5f, RHXu16(1 | (15 << 1) | (15 << 6) | (15 << 11))},
        {2.0f, 0.0f, 0.0f, RHXu16(1 | (31 << 1))},
        {-0.5f, 1.0f, 0.0f, RHXu16(1 | (31 << 6))},
        {0.0f, -1.0f, 0.1f, RHXu16(1 | (3 << 11))},
        {0.2f, 7.0f, -3.0f, RHXu16(1 | (6 << 1) | (31 << 6))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terrainPackColor(c.r, c.g, c.b), c.expected) << c.r << " " << c.g << " " << c.b;
}

TEST(TerrainLightMask, keepsTheLightsWhoseSphereReachesTheEntrysBox)
{
    TerrainLevelEntry entry;
    entry.minHeight = 32 * 10;
    entry.maxHeight = 32 * 20;
    // Level 2 at square (4, 8), squares of 8, origin (-100, 0): x -68..-36, y 64..96, z 10..20.
    TerrainLight lights[4] = {{{-50, 80, 15}, 1}, {{-30, 80, 15}, 6.5f}, {{-30, 80, 15}, 6}, {{-50, 80, 30}, 10.5f}};
    EXPECT_EQ(terrainLightMask(entry, 2, 4, 8, 0xF, 8.0f, {-100, 0}, lights), 0xBu);
    EXPECT_EQ(terrainLightMask(entry, 2, 4, 8, 0x4, 8.0f, {-100, 0}, lights), 0u);
}

// Sample Plain's terrain as the stand-in map server ghosts it: the client's copy of the content
// loads it, finds its material textures beside it, and stands the figures on flat ground.
TEST(SamplePlainTerrain, aGhostOfTheSampleTerrainLoadsAndAnswersHeights)
{
    TerrainEnvironment env;
    const std::filesystem::path content = std::filesystem::path(ZEV_SOURCE_DIR) / "content";
    for (const char* file : {"Data/Missions/SamplePlain.ter", "Data/Missions/grass.png", "Data/Missions/rock.png",
                             "Data/Texture/Terrain/Detail/lightFalloffMono.png"})
        WriteFile(env.Root() / file, ReadFile(content / file));
    env.Rescan();
    RHXu32 crc = 0;
    ASSERT_TRUE(gResourceManager->GetFileCRC("Data/Missions/SamplePlain.ter", crc, CResourceManager::kLoadCrcInitial));

    TerrainUpdate update;
    update.initial = TerrainUpdate::Initial{crc, "Data/Missions/SamplePlain.ter", "", "", 1.0f, 0.01f, 8, 8};
    auto ghost = std::make_unique<CTerrainObject>();
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    std::vector<RHXu8> bytes = update.Bytes();
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
    ghost->UnpackUpdate(nullptr, &in);
    ConsoleCapture console;
    ASSERT_TRUE(ghost->Register()) << CNetConn::GetLastErrorBuffer();
    EXPECT_FALSE(console.Contains("Missing terrain texture"));
    EXPECT_STREQ(ghost->getFile()->materialNames[0], "Data/Missions/grass");
    EXPECT_STREQ(ghost->getFile()->materialNames[1], "Data/Missions/rock");
    ASSERT_NE(ghost->GetBlender(), nullptr);
    EXPECT_EQ(ghost->GetBlender()->GetMaterialCount(), 2u);

    const CPoint3F origin = ghost->GetWorldPosition();
    RHXf32 h = -1;
    // The figures' places (the player, the NPC, the monster) and a hill top.
    for (auto [x, y] : {std::pair{4.0f, 5.0f}, {12.0f, 20.0f}, {-30.0f, 45.0f}})
    {
        ASSERT_TRUE(ghost->getHeight(x - origin.x, y - origin.y, &h));
        EXPECT_LT(h, 0.5f) << x << "," << y;
    }
    ASSERT_TRUE(ghost->getHeight(-512.0f - origin.x, -512.0f - origin.y, &h));
    EXPECT_NEAR(h, 30.0f, 0.05f);
    // The hills are gentle: no square is steep.
    for (RHXu32 i = 0; i < 65536; ++i)
        ASSERT_FALSE(ghost->getFile()->levels[0][i].flags & TerrainFlags::kSteep) << i;
    ghost->DeleteObject();
    ghost.release();
}
