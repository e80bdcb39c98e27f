// The preview tests' shapes, skins and tables.
#include "PreviewFixture.h"

#include <fstream>
#include <iterator>

#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/Items/ItemRepository.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Objects/RootSets.h"
#include "ShapeDescription.h"

namespace PreviewTest
{
std::vector<std::string> gPrints;

bool Printed(const std::string& text)
{
    for (const std::string& line : gPrints)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

namespace
{
// A skeleton: a box at the root, link points, an idle that does not loop and one that does.
const char* const kSkeleton = "node Root - 0 0 0\n"
                              "node LinkPoint Root 0 0 0\n"
                              "node Link09Point Root 0.5 0 1\n"
                              "node Link02Point Root -0.5 0 1\n"
                              "node EffectPoint Root 0 0 0.5\n"
                              "material skin bone\n"
                              "box Trunk Root skin 0 0 0.5 0.3 0.3 0.5\n"
                              "detail High 32 Trunk\n"
                              "sequence Stance0_Action02 1\n"
                              "  key\n"
                              "  key\n"
                              "    pose Link09Point 0.5 0 1.2\n"
                              "end\n"
                              "sequence Stance0_Action00 1 cyclic\n"
                              "  key\n"
                              "  key\n"
                              "    pose Link09Point 0.5 0 1.1\n"
                              "end\n"
                              "sequence Sequence01 2 cyclic\n"
                              "  key\n"
                              "  key\n"
                              "    pose Link09Point 0.5 0 1.3\n"
                              "end\n";
// A part: a box around its own link point, with the two idles so that it animates with the
// skeleton.
const char* const kPart = "node Root - 0 0 0\n"
                          "node LinkPoint Root 0 0 0\n"
                          "material skin bone\n"
                          "box Piece Root skin 0 0 0.5 0.4 0.4 0.5\n"
                          "detail High 32 Piece\n"
                          "sequence Stance0_Action02 1\n"
                          "  key\n"
                          "  key\n"
                          "end\n"
                          "sequence Stance0_Action00 1 cyclic\n"
                          "  key\n"
                          "  key\n"
                          "end\n";
// A shape without sequences.
const char* const kStill = "node Root - 0 0 0\n"
                           "material skin bone\n"
                           "box Piece Root skin 0 0 0 0.2 0.2 0.2\n"
                           "detail High 32 Piece\n";
} // namespace

void PreviewFixture::SetUp()
{
    UITest::GLConsoleTest::SetUp();
    gPrints.clear();
    Con::setPlainOutput([](const char* text) { gPrints.emplace_back(text); });
    RegisterActorGeometryLoader(*gResourceManager);
    const std::string player = "Data/Character/Player/";
    const std::string machine = "Data/Character/Machine/";
    for (int sex = 1; sex <= 2; ++sex)
    {
        const std::string n = "Player_0" + std::to_string(sex);
        WriteShape(player + n + ".dts", kSkeleton);
        for (const char* part : {"_001", "_101", "_201", "_203"})
            WriteShape(player + n + part + ".dts", kPart);
        for (const char* skin : {"_0011", "_1011", "_2011", "_2032"})
            WriteSkin(player + n + skin + ".png", 200, 60, 40);
    }
    WriteShape(machine + "Machine_01.dts", kSkeleton);
    WriteShape(machine + "Machine_01_001A1.dts", kPart);
    WriteSkin(machine + "Machine_01_001AA.png", 40, 200, 60);
    WriteSkin(machine + "Machine_01_001AC.png", 40, 60, 200);
    WriteShape("Data/Scene/Still.dts", kStill);
    WriteShape("Data/Scene/Login.dts", kSkeleton);
    WriteSkin("Data/Scene/bone.png", 230, 230, 230);
    WriteSkin("Data/Scene/LoginBack.png", 20, 20, 120);
    RescanData();

    std::ifstream table(std::string(ZEV_SOURCE_DIR) + "/content/Data/ActionSequence.dat", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(ActionSequenceTable::Instance().LoadBytes(reinterpret_cast<const RHXu8*>(bytes.data()),
                                                           static_cast<RHXu32>(bytes.size()), "ActionSequence.dat"));
}

void PreviewFixture::TearDown()
{
    g_ItemRepository.Clear();
    ActionSequenceTable::Instance().Clear();
    // The controls go with the root sets; then the shapes they drew.
    DeleteRootSets();
    ShutdownShapeInstances();
    ResetActorRepository();
    Con::setPlainOutput(nullptr);
    UITest::GLConsoleTest::TearDown();
}

void PreviewFixture::LoadItems(const std::vector<ItemRecordFixture>& records)
{
    const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
    ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
}

ItemRecordFixture PreviewFixture::ModelItem(std::uint32_t id, const char* code, std::uint32_t kind,
                                            std::uint32_t subKind, const char* model, std::uint8_t hasModel)
{
    ItemRecordFixture r;
    r.itemId = id;
    r.code = code;
    r.kind = kind;
    r.subKind = subKind;
    r.models[0] = model;
    r.hasEffect = hasModel;
    return r;
}

void PreviewFixture::WriteShape(const std::string& path, const std::string& description)
{
    CActorGeometry shape;
    std::string error;
    ASSERT_TRUE(CShapeDescription::Compile(description, shape, error)) << error;
    std::vector<char> buffer(1 << 16);
    CMemoryStream out(static_cast<RHXu32>(buffer.size()), buffer.data(), false, true);
    ASSERT_TRUE(shape.Write(out));
    m_dir.WriteFile(path, std::string(buffer.data(), out.GetPosition()));
}

void PreviewFixture::WriteSkin(const std::string& path, RHXu8 r, RHXu8 g, RHXu8 b)
{
    CGraphicImage image{8, 8, false, RGB};
    for (RHXu32 y = 0; y < 8; ++y)
        for (RHXu32 x = 0; x < 8; ++x)
            image.setColor(x, y, CColorI{r, g, b, 255});
    std::vector<char> buffer(1 << 14);
    CMemoryStream out(static_cast<RHXu32>(buffer.size()), buffer.data(), false, true);
    ASSERT_TRUE(image.writePNG(out));
    m_dir.WriteFile(path, std::string(buffer.data(), out.GetPosition()));
}

void PreviewFixture::RescanData()
{
    ClearFilePathCache();
    const char* names[] = {UITest::kModFolder, "Data"};
    gResourceManager->SetModPaths(2, names);
    ResetActorRepository();
}
} // namespace PreviewTest
