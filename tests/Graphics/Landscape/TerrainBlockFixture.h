// A terrain block on the test hill (or on heights a test sets), for the tests of the block's
// collision queries, ray cast and relight.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "Graphics/Landscape/TerrainObject.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TerrainFixtures.h"
#include "TerrainUpdateWriter.h"

// The analytic hill of the test terrain at a vertex, in world units: a cone of 625 units at
// vertex (64, 64) of every 128 x 128 vertices, reaching the flat ground 64 vertices away.
inline RHXf32 TestHill(RHXi32 x, RHXi32 y)
{
    const double dx = 64.0 - (x & 127), dy = 64.0 - (y & 127);
    const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy) / 64.0);
    return RHXf32(RHXu16((1.0 - d) * (1.0 - d) * 20000.0)) / 32.0f;
}

class TerrainBlockTest : public ::testing::Test
{
  protected:
    static constexpr RHXf32 kS = 8.0f; // the square size

    void SetUp() override
    {
        env.Eval("makeTestTerrain(\"Data/Missions/hill.ter\", \"grass\", \"rock\");");
        env.Rescan();
    }
    void TearDown() override
    {
        if (m_blockId != 0)
            if (CObjectBase* object = ObjectRegistry::IdDictionary()->Find(m_blockId))
                object->DeleteObject();
        m_ghost.reset();
    }
    // The server's block on the hill.
    CTerrainObject* Block()
    {
        auto* block = new CTerrainObject;
        block->SetTerrainFileName("Data/Missions/hill.ter");
        if (!block->Register())
        {
            delete block;
            return nullptr;
        }
        m_blockId = block->GetId();
        return block;
    }
    // A client's block (with its light map) on the hill.
    CTerrainObject* Ghost()
    {
        RHXu32 crc = 0;
        if (!gResourceManager->GetFileCRC("Data/Missions/hill.ter", crc, CResourceManager::kLoadCrcInitial))
            return nullptr;
        TerrainUpdate update;
        update.initial = TerrainUpdate::Initial{crc, "Data/Missions/hill.ter", "", "", 1.0f, 0.01f, 8, 8};
        m_ghost = std::make_unique<CTerrainObject>();
        m_ghost->SetNetFlags(m_ghost->GetNetFlags() | CNetObject::IsGhost);
        std::vector<RHXu8> bytes = update.Bytes();
        CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
        m_ghost->UnpackUpdate(nullptr, &in);
        if (!m_ghost->Register())
            return nullptr;
        return m_ghost.get();
    }
    // Every vertex height from the function (world units), then the summaries and flags again.
    static void SetHeights(CTerrainObject& block, const std::function<RHXf32(RHXi32, RHXi32)>& height)
    {
        CTerrainFile* file = block.getFile();
        for (RHXi32 y = 0; y < 256; ++y)
            for (RHXi32 x = 0; x < 256; ++x)
                file->setHeight(x, y, height(x, y));
        block.rebuildLevels();
        block.updateFlags();
    }
    static void SetEmpty(CTerrainObject& block, RHXi32 x, RHXi32 y)
    {
        block.getFile()->getSquare(x, y).flags |= CTerrainFile::kSquareEmpty;
        block.updateFlags();
    }
    // A local box in world space.
    static CBox3F World(const CTerrainObject& block, const CBox3F& local)
    {
        const CPoint3F o = block.GetWorldPosition();
        return {local.min + o, local.max + o};
    }

    TerrainEnvironment env;
    RHXi32 m_blockId = 0;
    std::unique_ptr<CTerrainObject> m_ghost;
};
