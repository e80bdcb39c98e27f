// The fixture of the static actor and client object list tests: the sample crate in a mod folder
// of the test's own, the console, the root sets and helpers for ghosts and updates.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/Actor/StaticActor.h"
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

inline CMatrixF Translation(const CPoint3F& at)
{
    CMatrixF m;
    m.Identity();
    m.SetColumn(3, at);
    return m;
}

class StaticActorFixture
{
  public:
    StaticActorFixture()
    {
        const std::filesystem::path from = std::filesystem::path(ZEV_SOURCE_DIR) / "content/Data/Scene/Crate";
        const std::filesystem::path to = std::filesystem::path(m_dir.Path()) / "Data/Scene/Crate";
        std::filesystem::create_directories(to);
        std::filesystem::copy_file(from / "Crate.dts", to / "Crate.dts");
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        RegisterActorGeometryLoader(*gResourceManager);
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        Rescan();
        ActorRepository::SetPathPrefix("");
        ActorRepository::SetPathSuffix("");
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }
    ~StaticActorFixture()
    {
        for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it)
            if (CObjectBase* object = ObjectRegistry::IdDictionary()->Find(*it))
                object->DeleteObject();
        DeleteRootSets();
        Con::shutdown();
        ResetActorRepository();
        m_env.reset();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }
    StaticActorFixture(const StaticActorFixture&) = delete;
    StaticActorFixture& operator=(const StaticActorFixture&) = delete;

    // Files written after set-up are found after a rescan.
    void Rescan()
    {
        const char* names[] = {"Data"};
        gResourceManager->SetModPaths(1, names);
        ResetActorRepository();
    }
    static std::string Eval(const std::string& text) { return Con::evaluate(text.c_str()); }
    static CObjectBase* Find(const char* name)
    {
        return ObjectRegistry::NameDictionary()->Find(gStringTable->Intern(name));
    }
    // Deleted (when still registered) at the end of the test.
    template <class T> T* Keep(T* object)
    {
        m_owned.push_back(object->GetId());
        return object;
    }
    CStaticActor* AddCrate(const CPoint3F& at)
    {
        auto* crate = new CStaticActor;
        crate->ApplyTransform(Translation(at));
        crate->SetShapeName("Data/Scene/Crate/Crate.dts");
        EXPECT_TRUE(crate->Register());
        return Keep(crate);
    }
    template <class T> static void Ghost(T& object) { object.SetNetFlags(object.GetNetFlags() | CNetObject::IsGhost); }
    static void Read(CNetObject& object, const std::vector<RHXu8>& bytes)
    {
        std::vector<RHXu8> copy = bytes;
        CPacketStream in(copy.data(), static_cast<RHXi32>(copy.size()), 0);
        object.UnpackUpdate(nullptr, &in);
    }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    std::vector<RHXi32> m_owned;
};
