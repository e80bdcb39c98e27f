// The interior tests' world: a sample interior compiled from its description into the folder's
// Data/Interiors, and the resource manager (with the interior loader and "Data" as its mod
// path), the console, the root sets and the texture manager started around it. Header only: the
// test programs that use it link the interior library and the interior description compiler.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Common/FileStream.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "InteriorDescription.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Objects/RootSets.h"

namespace InteriorWorld
{
// Compiles the description into folder/file (the folder's Data/Interiors made first).
inline ::testing::AssertionResult WriteInterior(const std::string& folder, const std::string& file,
                                                const char* description)
{
    std::filesystem::create_directories(std::filesystem::path(folder) / "Data/Interiors");
    CInteriorContent content;
    std::string error;
    if (!CInteriorDescription::Parse(description, content, error))
        return ::testing::AssertionFailure() << error;
    CFileStream stream;
    const std::string path = folder + "/" + file;
    if (!stream.Open(path.c_str(), CFileStream::ModeWrite))
        return ::testing::AssertionFailure() << "cannot write " << path;
    if (!CInteriorDescription::Write(stream, content, error))
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

// The services around the folder; the caller keeps the environment and shuts the rest down.
inline std::unique_ptr<ScopedResourceEnvironment> Start(const std::string& folder)
{
    auto environment = std::make_unique<ScopedResourceEnvironment>(folder);
    RegisterInteriorLoader(*gResourceManager);
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    const char* names[] = {"Data"};
    gResourceManager->SetModPaths(1, names);
    CTextureManager::init();
    return environment;
}
} // namespace InteriorWorld
