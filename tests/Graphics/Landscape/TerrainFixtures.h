// Fixtures of the terrain tests: a ".ter" byte writer worked from the file layout, and the core
// services (resource manager in a folder of the test's own, console, root sets) with the terrain
// loader registered.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/Landscape/TerrainFile.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Network/NetConn.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"

// The bytes of a ".ter" file, field by field in little-endian order.
struct TerBytes
{
    RHXu8 version = 4;
    std::vector<RHXu16> heights = std::vector<RHXu16>(65536, 0);
    std::vector<RHXu8> squares = std::vector<RHXu8>(65536, 0);
    // Exactly 36 strings; one alpha map per non-empty name, in order.
    std::vector<std::string> names = std::vector<std::string>(36);
    std::vector<std::vector<RHXu8>> maps;
    std::string textureScript, heightfieldScript;

    std::vector<RHXu8> Build() const
    {
        std::vector<RHXu8> out;
        out.push_back(version);
        for (RHXu16 h : heights)
        {
            out.push_back(RHXu8(h & 0xFF));
            out.push_back(RHXu8(h >> 8));
        }
        out.insert(out.end(), squares.begin(), squares.end());
        for (const std::string& n : names)
        {
            out.push_back(RHXu8(n.size()));
            out.insert(out.end(), n.begin(), n.end());
        }
        for (const auto& m : maps)
            out.insert(out.end(), m.begin(), m.end());
        for (const std::string* s : {&textureScript, &heightfieldScript})
        {
            const RHXu32 n = RHXu32(s->size());
            for (RHXu32 i = 0; i < 4; ++i)
                out.push_back(RHXu8(n >> (8 * i)));
            out.insert(out.end(), s->begin(), s->end());
        }
        return out;
    }
};

inline std::unique_ptr<CTerrainFile> ReadTer(std::vector<RHXu8> bytes)
{
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    return std::unique_ptr<CTerrainFile>(CTerrainFile::read(stream));
}

inline std::vector<RHXu8> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<RHXu8>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The mod folder "Data" in the test's own folder, with the ".ter" and bitmap loaders.
class TerrainEnvironment
{
  public:
    TerrainEnvironment()
    {
        std::filesystem::create_directories(Root() / "Data");
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        RegisterTerrainLoader(*gResourceManager);
        RegisterBitmapLoaders(*gResourceManager);
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        Rescan();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }
    ~TerrainEnvironment()
    {
        DeleteRootSets();
        Con::shutdown();
        m_env.reset();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }
    TerrainEnvironment(const TerrainEnvironment&) = delete;
    TerrainEnvironment& operator=(const TerrainEnvironment&) = delete;

    std::filesystem::path Root() const { return m_dir.Path(); }
    void Rescan()
    {
        const char* names[] = {"Data"};
        gResourceManager->SetModPaths(1, names);
    }
    static std::string Eval(const std::string& text) { return Con::evaluate(text.c_str()); }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};
