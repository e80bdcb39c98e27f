// Shared set-up of the map tests: a synthetic terrain as the maps' terrain source, solid-colour
// image files, a recording map painter and the local player of a game connection.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Network/GameConn.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Objects/RootSets.h"
#include "UI/GameView/AimRegister.h"
#include "UI/GameView/MapPainter.h"
#include "UI/GameView/MapPictures.h"
#include "UITestSupport.h"

namespace MapTest
{
// The synthetic terrain the source hands out.
struct Terrain
{
    RHXi32 squareSize = 8;
    std::vector<RHXu16> heights = std::vector<RHXu16>(256 * 256, 0);
    std::string directory = "Data/Scene";
    std::string fileName = "map1401.ter";
};
inline Terrain*& Current()
{
    static Terrain* terrain = nullptr;
    return terrain;
}
inline bool Source(MapTerrainView& out)
{
    Terrain* t = Current();
    if (!t)
        return false;
    out.squareSize = t->squareSize;
    out.heights = t->heights.data();
    out.directory = t->directory;
    out.fileName = t->fileName;
    return true;
}

class RecordingPainter : public IMapPainter
{
  public:
    struct Call
    {
        std::string kind; // "picture", "marker", "line"
        std::string texture;
        CRectI dst{};
        RHXf32 s0 = 0, t0 = 0, s1 = 0, t1 = 0, degrees = 0;
        CPoint2F from{0, 0}, to{0, 0};
    };
    void Picture(const CTextureRef& texture, const CRectI& dst, RHXf32 s0, RHXf32 t0, RHXf32 s1, RHXf32 t1,
                 bool) override
    {
        Call c{"picture", Name(texture), dst};
        c.s0 = s0, c.t0 = t0, c.s1 = s1, c.t1 = t1;
        calls.push_back(c);
    }
    void Marker(const CTextureRef& texture, const CRectI& dst, RHXf32 degrees) override
    {
        Call c{"marker", Name(texture), dst};
        c.degrees = degrees;
        calls.push_back(c);
    }
    void Line(const CPoint2F& from, const CPoint2F& to, const CColorF&) override
    {
        Call c;
        c.kind = "line";
        c.from = from, c.to = to;
        calls.push_back(c);
    }
    std::vector<Call> Markers(const std::string& texture) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == "marker" && c.texture == texture)
                out.push_back(c);
        return out;
    }
    static std::string Name(const CTextureRef& t)
    {
        return t.isNull() || !t.getEntry()->name ? std::string() : std::string(t.getEntry()->name);
    }
    std::vector<Call> calls;
};

// A GL console with the texture manager, the terrain source, the recording painter and a
// "DrawPing" script function that counts its calls in $Pings and keeps its argument in $Ping.
class MapFixture : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        Current() = &terrain;
        MapTerrain::SetSource(&Source);
        IMapPainter::Set(&painter);
        Eval("$Pings = 0; function DrawPing(%ms) { $Pings++; $Ping = %ms; }");
    }
    void TearDown() override
    {
        IMapPainter::Set(nullptr);
        MapTerrain::SetSource(nullptr);
        Current() = nullptr;
        AimRegister::Clear();
        if (m_connection)
            m_connection->DeleteObject();
        delete m_player;
        DeleteRootSets();
        gResourceManager->Purge();
        CreateRootSets();
        UITest::GLConsoleTest::TearDown();
    }
    // A solid image file of the colour (RGBA).
    void InstallImage(const std::string& path, RHXu32 w, RHXu32 h, const RHXu8 rgba[4], bool jpeg = false)
    {
        CGraphicImage image(w, h, false, jpeg ? RGB : RGBA);
        const RHXu32 bpp = jpeg ? 3 : 4;
        for (RHXu32 i = 0; i < w * h; ++i)
            std::memcpy(image.getBits() + i * bpp, rgba, bpp);
        std::vector<char> buffer(256 * 1024);
        CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
        ASSERT_TRUE(jpeg ? image.writeJPEG(out) : image.writePNG(out));
        Install(path, std::string(buffer.data(), out.GetPosition()));
    }
    Player* LocalPlayer()
    {
        if (!m_connection)
        {
            m_connection = CGameConn::CreateServerConnection(NetAddress{}, 1, 2);
            m_player = new Player;
            m_connection->SetControlObject(m_player);
        }
        return ClientGameplayState::GetControlPlayer();
    }

    Terrain terrain;
    RecordingPainter painter;
    CGameConn* m_connection = nullptr;
    Player* m_player = nullptr;
};
} // namespace MapTest
