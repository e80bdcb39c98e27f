// Fixtures of the sky tests: the core services with both scene graphs, a scene host that knows
// the sky, and servers' and ghosts' skies and suns made from updates.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/Landscape/Sky/DayNightCycle.h"
#include "Graphics/Landscape/Sky/SkyObject.h"
#include "Graphics/Landscape/Sky/SunObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphHost.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"

// Recognises the sky as the client's scene host does.
class SkySceneHost : public ISceneGraphHost
{
  public:
    bool IsSkyObject(CRenderableObject* object) override { return dynamic_cast<CSkyObject*>(object) != nullptr; }
    bool GetSkyFogScales(CRenderableObject* sky, RHXf32* tex, RHXf32* actors) override
    {
        auto* s = dynamic_cast<CSkyObject*>(sky);
        if (!s)
            return false;
        *tex = s->TexFogScale();
        *actors = s->StaticActFogScale();
        return true;
    }
};

class SkyTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Root() / "Data");
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        RegisterBitmapLoaders(*gResourceManager);
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        Rescan();
        ISceneGraphHost::Set(&m_host);
        CreateSceneGraphs();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }
    void TearDown() override
    {
        for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it)
            if (CObjectBase* object = ObjectRegistry::IdDictionary()->Find(*it))
                object->DeleteObject();
        m_unregistered.clear();
        DestroySceneGraphs();
        ISceneGraphHost::Set(nullptr);
        DeleteRootSets();
        Con::shutdown();
        m_env.reset();
        DayNightCycle().active = false;
    }
    std::filesystem::path Root() const { return m_dir.Path(); }
    void Rescan()
    {
        const char* names[] = {"Data"};
        gResourceManager->SetModPaths(1, names);
    }
    template <class T> T* Own(T* object)
    {
        if (!object->Register())
        {
            delete object;
            return nullptr;
        }
        m_owned.push_back(object->GetId());
        return object;
    }
    // A server object's update for the mask, in whole bytes.
    static std::vector<RHXu8> Packed(CNetObject& object, RHXu32 mask)
    {
        std::vector<RHXu8> buffer(2048, 0);
        CPacketStream out(buffer.data(), RHXi32(buffer.size()));
        RHXu32 remaining2 = 0;
        object.PackUpdate(nullptr, mask, 0, &out, remaining2);
        buffer.resize(std::size_t(out.GetBytePosition()));
        return buffer;
    }
    static void Read(CNetObject& object, const std::vector<RHXu8>& bytes)
    {
        std::vector<RHXu8> copy = bytes;
        CPacketStream in(copy.data(), RHXi32(copy.size()), 0);
        object.UnpackUpdate(nullptr, &in);
    }
    // A ghost sky from an update, added to the client scene.
    CSkyObject* GhostSky(const std::vector<RHXu8>& update)
    {
        auto* ghost = new CSkyObject;
        ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
        Read(*ghost, update);
        return Own(ghost);
    }
    // A sky not in any database, for the animations that need no scene.
    CSkyObject* LooseSky()
    {
        m_unregistered.push_back(std::make_unique<CSkyObject>());
        return m_unregistered.back().get();
    }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    SkySceneHost m_host;
    std::vector<RHXi32> m_owned;
    std::vector<std::unique_ptr<CSkyObject>> m_unregistered;
};
