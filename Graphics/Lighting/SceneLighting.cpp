// The scene lighting run: start, the step machine of the two passes, completion and the cache.
#include "Graphics/Lighting/SceneLighting.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "Common/FileStream.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Scene/LightInfo.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Network/GameConn.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/DiskFile.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UIMainWnd.h"

RHXf32 CSceneLighting::lightingProgress = 0.0f;
bool CSceneLighting::terminateLighting = false;

namespace
{
enum Step : RHXi32
{
    kStepBegin = 0,
    kStepComplete = 1,
    kStepObjectPassBegin = 2,
    kStepObjectPassObject = 3,
    kStepObjectPassObjectDone = 4,
    kStepObjectPassLights = 5,
    kStepVectorBegin = 6,
    kStepVectorLight = 7,
    kStepVectorNext = 8,
    kStepVectorObject = 9,
};

CSceneLighting* gCurrentRun = nullptr;
std::string gCallback;
RHXi32 gMissionChecksum = -1;
CSceneLighting::ProxyFactory gProxyFactory = nullptr;
CSceneLighting::Clock gClock = &GetRealTimeMs;
CSceneLighting::CacheOperations gCacheOperations;
CSceneLighting::InteriorLightMapOperations gInteriorOperations;

bool vertexLightingMode()
{
    return Con::getBoolVariable("$Config::Indoor::VertexLighting", false);
}

struct ProxyCollector
{
    CSceneLighting* run;
};

void collectObject(CRenderableObject* object, void* data)
{
    CSceneLighting* run = static_cast<ProxyCollector*>(data)->run;
    CSceneLighting::ProxyFactory factory = CSceneLighting::GetProxyFactory();
    if (factory == nullptr)
        return;
    CSceneLighting::ObjectProxy* proxy = factory(object);
    if (proxy == nullptr)
        return;
    proxy->validationWord = proxy->getValidationWord();
    if (proxy->validationWord == 0)
    {
        Con::errorTyped(0, "Failed to calculate validation info for object.  Skipped.");
        delete proxy;
        return;
    }
    if (!proxy->prepareResources())
    {
        Con::errorTyped(0, "Failed to load resources for object.  Skipped.");
        delete proxy;
        return;
    }
    run->proxies.PushBack(proxy);
}

bool isSceneLightingActiveFn(CObjectBase*, RHXi32, const char**)
{
    return CSceneLighting::isSceneLightingActive();
}

CConsoleFunctionDecl gIsSceneLightingActiveDecl(nullptr, "isSceneLightingActive", isSceneLightingActiveFn,
                                                "isSceneLightingActive();", 1, 1);
} // namespace

// ---- Proxies ----

CSceneLighting::ObjectProxy::ObjectProxy(CObjectBase* object, Kind kind) : m_object(object), m_kind(kind)
{
    if (m_object != nullptr)
        m_object->AddPointerWatch(&m_object);
}

CSceneLighting::ObjectProxy::~ObjectProxy()
{
    if (m_object != nullptr)
        m_object->RemovePointerWatch(&m_object);
}

bool CSceneLighting::ObjectProxy::restoreFromChunk(PersistInfo::PersistChunk* chunk)
{
    return chunk != nullptr && chunk->validationWord == validationWord;
}

bool CSceneLighting::ObjectProxy::storeToChunk(PersistInfo::PersistChunk* chunk)
{
    if (chunk == nullptr)
        return false;
    chunk->validationWord = validationWord;
    return true;
}

// ---- Module state ----

void CSceneLighting::SetProxyFactory(ProxyFactory factory)
{
    gProxyFactory = factory;
}

CSceneLighting::ProxyFactory CSceneLighting::GetProxyFactory()
{
    return gProxyFactory;
}

void CSceneLighting::SetClock(Clock clock)
{
    gClock = clock != nullptr ? clock : &GetRealTimeMs;
}

void CSceneLighting::SetCacheOperations(const CacheOperations& operations)
{
    gCacheOperations = operations;
}

void CSceneLighting::SetInteriorLightMapOperations(const InteriorLightMapOperations& operations)
{
    gInteriorOperations = operations;
}

RHXi32 CSceneLighting::getMissionChecksum()
{
    return gMissionChecksum;
}

bool CSceneLighting::isSceneLightingActive()
{
    return gCurrentRun != nullptr;
}

CSceneLighting* CSceneLighting::getCurrentRun()
{
    return gCurrentRun;
}

CSceneLighting::CSceneLighting()
{
    Con::bindVariable("CSceneLighting::lightingProgress", TypeF32, &lightingProgress);
    Con::bindVariable("CSceneLighting::terminateLighting", TypeBool, &terminateLighting);
    m_vertexLighting = vertexLightingMode();
}

CSceneLighting::~CSceneLighting()
{
    if (gCurrentRun == this)
        gCurrentRun = nullptr;
    lightingProgress = 0.0f;
    for (ObjectProxy* proxy : proxies)
        delete proxy;
    proxies.Free();
    passList.Free();
    lights.Free();
}

RHXf32 CSceneLighting::seconds(RHXu32 since) const
{
    return RHXf32(RHXu32(gClock() - since)) * 0.001f;
}

void CSceneLighting::repaint()
{
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->RepaintNow();
}

void CSceneLighting::postStep(RHXi32 first, RHXi32 second, RHXi32 step)
{
    PostTimedEvent(this, new qlSceneLightingProcessEvent(first, second, step), GetEventClockTarget() + 1);
}

std::string CSceneLighting::cachePathFor(const char* missionFile, RHXi32 quality)
{
    std::string name(missionFile != nullptr ? missionFile : "");
    if (name.size() > 255)
        name.resize(255);
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t cut = name.find(".mis");
    if (cut != std::string::npos)
        name.resize(cut);
    return name + (quality != 0 ? "-raw.ml" : ".ml");
}

// ---- Cache ----

bool CSceneLighting::loadCache(const char* path)
{
    return gCacheOperations.load != nullptr && gCacheOperations.load(*this, path);
}

bool CSceneLighting::saveCache(const char* path)
{
    return gCacheOperations.save != nullptr && gCacheOperations.save(*this, path);
}

void CSceneLighting::purgeCacheFiles()
{
    if (gCacheOperations.purge != nullptr)
        gCacheOperations.purge(*this);
}

// ---- Start ----

bool CSceneLighting::lightScene(const char* callback, RHXu32 flags)
{
    if (gCurrentRun != nullptr)
    {
        Con::errorTyped(0, "CSceneLighting:: forcing restart of lighting!");
        gCurrentRun->DeleteObject();
    }
    CSceneLighting* run = new CSceneLighting;
    if (!run->Register())
    {
        Con::errorTyped(0, "CSceneLighting:: Unable to register CSceneLighting object!");
        delete run;
        return false;
    }
    CGameConn* connection = dynamic_cast<CGameConn*>(CNetConn::GetServerConnection());
    if (connection == nullptr)
    {
        Con::errorTyped(0, "CSceneLighting:: no GameConnection");
        run->DeleteObject();
        return false;
    }
    connection->AddObject(run);
    gCurrentRun = run;
    terminateLighting = false;
    lightingProgress = 0.0f;
    gCallback = callback != nullptr ? callback : "";
    gMissionChecksum = connection->GetMissionCRC();
    if (gInteriorOperations.deleteInstanceTextures != nullptr)
        gInteriorOperations.deleteInstanceTextures();
    if (run->startLighting(flags))
        return true;
    // Finished at once: the run goes before the callback, which may start another one.
    const bool capturedMode = run->m_vertexLighting;
    gCurrentRun = nullptr;
    run->DeleteObject();
    applyInteriorLightMaps(capturedMode);
    return false;
}

bool CSceneLighting::startLighting(RHXu32 flags)
{
    CLightManager* manager = gClientSceneGraph != nullptr ? gClientSceneGraph->GetLightManager() : nullptr;
    if (manager == nullptr)
        return false;
    lightStartTime = gClock();
    manager->registerLights(true);
    lights.Clear();
    manager->getAllLights(lights);
    if (lights.Empty())
        return false;

    ProxyCollector collector{this};
    gClientObjectDB.ForEachObject(kTerrainTypeBit | kInteriorTypeBit, &collectObject, &collector);
    if (proxies.Empty())
        return false;

    const std::string path =
        cachePathFor(Con::getVariable("$Client::MissionFile"), gLightManagerPreferences.lightingProfileQuality);
    std::snprintf(cachePath, sizeof(cachePath), "%s", path.c_str());
    // The mission file comes from the map server: a name outside the write folders (".."
    // segments, absolute, control characters) is never opened, and the mission lights without a
    // cache.
    if (gResourceManager == nullptr || !gResourceManager->IsValidWritePath(cachePath))
    {
        Con::errorTyped(0, "Failed to load mission lighting!");
        cachePath[0] = '\0';
        if (flags & kRestoreOnly)
            return false;
    }
    else if ((flags & (kForceAlways | kForceWritable)) == 0)
    {
        if (loadCache(cachePath))
        {
            Con::printf(" Successfully loaded mission lighting file: '%s'", cachePath);
            char full[1024];
            gResourceManager->GetFullPath(cachePath, full, sizeof(full));
            if (!TouchDiskFile(full))
                Con::warn("  Failed to touch file '%s'.  File may be read only.", cachePath);
            return false;
        }
        if (flags & kRestoreOnly)
        {
            Con::errorTyped(0, "Failed to load mission lighting!");
            return false;
        }
    }
    if ((flags & kForceAlways) == 0 && cachePath[0] != '\0')
    {
        CFileStream stream;
        if (!gResourceManager->OpenFileForWrite(stream, cachePath, 1))
        {
            Con::errorTyped(0, "CSceneLighting::Light: Failed to light mission.  File '%s' cannot be written to.",
                            cachePath);
            return false;
        }
        stream.Close();
    }
    for (ObjectProxy* proxy : proxies)
        proxy->beginLighting();
    postStep(0, -1, kStepBegin);
    return true;
}

// ---- Steps ----

void qlSceneLightingProcessEvent::Process(CObjectBase* target)
{
    if (auto* run = dynamic_cast<CSceneLighting*>(target))
        run->processStep(firstIndex, secondIndex, stepNumber);
}

void CSceneLighting::describeObject(const char* indent, RHXu32 index, RHXu32 count, ObjectProxy* proxy)
{
    const char* file = proxy != nullptr && proxy->getObject() != nullptr ? proxy->getInteriorFile() : nullptr;
    if (file != nullptr && file[0] != '\0')
        Con::printf("%sLighting interior object %u of %u (%s)...", indent, index + 1, count, file);
    else
        Con::printf("%sLighting object %u of %u...", indent, index + 1, count);
}

void CSceneLighting::processStep(RHXi32 first, RHXi32 second, RHXi32 step)
{
    const RHXu32 n = lights.Count();
    const RHXu32 m = passList.Count();
    const RHXu32 nm = n * m;
    switch (step)
    {
    case kStepBegin:
        Con::printf("%s", "");
        Con::printf("//-----------------------------------------------");
        Con::printf("Quorlane Lumivar");
        Con::printf("%s", "");
        Con::printf("Starting scene lighting...");
        runStartTime = gClock();
        for (ObjectProxy* proxy : proxies)
        {
            if (proxy->getObject() == nullptr)
                Con::errorTyped(0, "   CSceneLighting:: missing sceneobject on light start");
            else if (proxy->getKind() == ObjectProxy::Kind::Interior &&
                     gInteriorOperations.releaseInstanceLightMaps != nullptr)
                gInteriorOperations.releaseInstanceLightMaps(proxy->getObject());
        }
        repaint();
        postStep(0, 0, kStepVectorBegin);
        return;

    case kStepVectorBegin:
        Con::printf("  Starting PMW based scene lighting...");
        repaint();
        postStep(0, 0, kStepVectorLight);
        return;

    case kStepVectorLight:
    {
        const RHXu32 L = RHXu32(std::max(first, 0));
        repaint();
        if (L >= n)
        {
            postStep(first, 0, kStepVectorNext);
            return;
        }
        if (lights[L]->type != CLightInfo::VectorLight)
        {
            postStep(first + 1, 0, kStepVectorLight);
            return;
        }
        Con::printf("    Lighting with light #%d (PMW vector light)...", first + 1);
        passList.Clear();
        for (ObjectProxy* proxy : proxies)
        {
            if (proxy->getObject() == nullptr)
            {
                Con::errorTyped(0, "      CSceneLighting:: missing sceneobject on light start");
                continue;
            }
            if (proxy->getKind() == ObjectProxy::Kind::Terrain)
            {
                if (proxy->acceptLight(lights[L]))
                    passList.PushBack(proxy);
            }
            else if (proxy->getKind() == ObjectProxy::Kind::Interior)
                passList.PushBack(proxy); // a shadow caster of this pass
        }
        postStep(first, 0, kStepVectorObject);
        return;
    }

    case kStepVectorObject:
    {
        const RHXu32 L = RHXu32(std::max(first, 0));
        const RHXu32 o = RHXu32(std::max(second, 0));
        if (L < n && o < m)
        {
            const RHXu32 start = gClock();
            ObjectProxy* proxy = passList[o];
            describeObject("      ", o, m, proxy);
            if (proxy->getKind() == ObjectProxy::Kind::Terrain && proxy->getObject() != nullptr)
                proxy->applyLight(lights[L]);
            if (nm != 0)
                lightingProgress = RHXf32(std::min(L * m + o, nm)) / RHXf32(2 * nm);
            Con::printf("      Object lighting complete (%3.3f seconds)", seconds(start));
            repaint();
            postStep(first, second + 1, kStepVectorObject);
            return;
        }
        repaint();
        postStep(first, 0, kStepVectorNext);
        return;
    }

    case kStepVectorNext:
        repaint();
        if (RHXu32(std::max(first, 0)) < n)
        {
            postStep(first + 1, 0, kStepVectorLight);
            return;
        }
        if (nm != 0)
            lightingProgress = 0.5f;
        Con::printf("  PMW based scene lighting complete (%3.3f seconds)", seconds(runStartTime));
        postStep(0, 0, kStepObjectPassBegin);
        return;

    case kStepObjectPassBegin:
        Con::printf("  Starting Quorlane Lumivar scene lighting...");
        passList.Clear();
        for (ObjectProxy* proxy : proxies)
        {
            if (proxy->getObject() == nullptr)
                Con::errorTyped(0, "   CSceneLighting:: missing sceneobject on light start");
            else
                passList.PushBack(proxy);
        }
        CLightManager::resetStatistics();
        gLightingStatistics.interiorObjectCount += passList.Count();
        repaint();
        postStep(0, 0, kStepObjectPassObject);
        return;

    case kStepObjectPassObject:
    {
        const RHXu32 o = RHXu32(std::max(first, 0));
        if (o >= m)
        {
            repaint();
            postStep(first, 0, kStepObjectPassObjectDone);
            return;
        }
        ObjectProxy* proxy = passList[o];
        describeObject("    ", o, m, proxy);
        if (proxy->getObject() != nullptr)
            for (CLightInfo* light : lights)
                proxy->acceptLight(light);
        objectStartTime = gClock();
        processStep(0, first, kStepObjectPassLights);
        return;
    }

    case kStepObjectPassLights:
    {
        RHXu32 L = RHXu32(std::max(first, 0));
        const RHXu32 o = RHXu32(std::max(second, 0));
        if (L >= n || o >= m)
        {
            processStep(second, 0, kStepObjectPassObjectDone);
            return;
        }
        const RHXu32 sliceStart = gClock();
        ObjectProxy* proxy = passList[o];
        for (; L < n; ++L)
        {
            if (RHXu32(gClock() - sliceStart) >= kSliceMs)
                break;
            // The vector pass lit the terrain with its vector lights; a deleted object takes nothing.
            const bool skip = proxy->getObject() == nullptr || (lights[L]->type == CLightInfo::VectorLight &&
                                                                proxy->getKind() == ObjectProxy::Kind::Terrain);
            if (!skip)
                proxy->applyLight(lights[L]);
            lightingProgress = RHXf32(std::min(o * n + L, nm)) / RHXf32(2 * nm) + 0.5f;
        }
        repaint();
        postStep(RHXi32(L), second, kStepObjectPassLights);
        return;
    }

    case kStepObjectPassObjectDone:
    {
        const RHXu32 o = RHXu32(std::max(first, 0));
        if (o < m)
        {
            Con::printf("    Object lighting complete (%3.3f seconds)", seconds(objectStartTime));
            if (passList[o]->getObject() != nullptr)
                passList[o]->finishLighting(true);
            processStep(first + 1, 0, kStepObjectPassObject);
            return;
        }
        if (nm != 0)
            lightingProgress = 1.0f;
        Con::printf("  Quorlane Lumivar scene lighting complete (%3.3f seconds)", seconds(runStartTime));
        CLightManager::printStatistics();
        repaint();
        postStep(0, 0, kStepComplete);
        return;
    }

    case kStepComplete:
        completeLighting();
        return;

    default:
        return;
    }
}

void CSceneLighting::completeLighting()
{
    if (cachePath[0] != '\0' && Con::getBoolVariable("$Config::sceneLighting::cacheLighting", true))
    {
        if (saveCache(cachePath))
            Con::printf("Successfully saved mission lighting file: '%s'", cachePath);
        else
            Con::errorTyped(0, "CSceneLighting::light: unable to persist lighting!");
    }
    Con::printf("Scene lighting complete (%3.3f seconds)", seconds(runStartTime));
    Con::printf("//-----------------------------------------------");
    Con::printf("%s", "");
    repaint();
    // The run is over before the light maps are handed over and the callback runs, so that the
    // callback may start another run.
    const bool capturedMode = m_vertexLighting;
    gCurrentRun = nullptr;
    DeleteObject();
    applyInteriorLightMaps(capturedMode);
}

void CSceneLighting::applyInteriorLightMaps(bool capturedMode)
{
    // A changed mode hands nothing over: the maps were made for the other one.
    if (capturedMode == vertexLightingMode())
    {
        if (capturedMode)
        {
            if (gInteriorOperations.releaseAllInstanceLightMaps != nullptr)
                gInteriorOperations.releaseAllInstanceLightMaps();
        }
        else
        {
            if (gInteriorOperations.uploadChangedLightMaps != nullptr)
                gInteriorOperations.uploadChangedLightMaps();
            if (gInteriorOperations.dropLightMapSources != nullptr)
                gInteriorOperations.dropLightMapSources();
        }
    }
    const std::string callback = gCallback;
    gCallback.clear();
    if (!callback.empty())
        Con::callFunction(1, callback.c_str());
}
