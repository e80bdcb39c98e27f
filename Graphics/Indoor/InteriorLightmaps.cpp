// The interiors' lightmap registry and the ".dif" loader registration.
#include "Graphics/Indoor/InteriorLightmaps.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"

InteriorLightmapManager gInteriorLightmaps;

namespace
{
// The array holding count copies of value.
template <typename T> void FillArray(CDynamicArray<T>& array, RHXu32 count, const T& value)
{
    array.Clear();
    for (RHXu32 i = 0; i < count; ++i)
        array.PushBack(value);
}
constexpr RHXu32 kNameBufferSize = 256;
// Event 0 collects the GL names into an array of this room first.
constexpr RHXu32 kInitialNameRoom = 4096;

InteriorLightmapManager::RelightFunction gRelight = nullptr;

// The kept bitmap of a handle's texture, or null.
CGraphicImage* KeptBitmap(const CTextureRef* handle)
{
    return handle && !handle->isNull() ? handle->getEntry()->bitmap : nullptr;
}

void ReleaseHandle(CTextureRef*& handle)
{
    if (handle)
        handle->release();
    delete handle;
    handle = nullptr;
}

CTextureRef* MakeTexture(const Interior* level, RHXu32 number, RHXu32 lightmap, CGraphicImage* bitmap)
{
    char name[kNameBufferSize];
    std::snprintf(name, sizeof(name), "%p_%u_lm_%u.png", static_cast<const void*>(level), number, lightmap);
    CTextureEntry* entry =
        CTextureManager::createTexture(name, bitmap, InteriorLightmapManager::kLightmapTextureType, false);
    if (!entry)
        return nullptr;
    auto* handle = new CTextureRef;
    handle->set(name, InteriorLightmapManager::kLightmapTextureType, false);
    return handle;
}

void OnTextureEvent(RHXu32 code, void* data)
{
    static_cast<InteriorLightmapManager*>(data)->onTextureEvent(code);
}
} // namespace

InteriorLightmapManager::~InteriorLightmapManager()
{
    // Sets still here at exit: their textures are released while the texture manager lives; after
    // it went, their entries are gone with it and the handles must not touch them.
    const bool texturesAlive = CTextureManager::isInitialized();
    while (m_sets.Count() > 0)
    {
        LightmapSet* set = m_sets[m_sets.Count() - 1];
        if (texturesAlive)
            removeSet(RHXi32(m_sets.Count() - 1));
        else
        {
            *set->indexField = -1;
            for (LightmapEntry* entry : set->entries)
                delete entry;
            delete set;
            m_sets.PopBack();
        }
    }
    m_sets.Free();
}

void InteriorLightmapManager::createSet(RHXi32* indexField, RHXu32 lightmapCount, Interior* level)
{
    *indexField = RHXi32(m_sets.Count());
    auto* set = new LightmapSet;
    set->level = level;
    set->indexField = indexField;
    set->lightmapCount = lightmapCount;
    m_sets.PushBack(set);
    addInstance(*indexField, &set->sharedIndex, nullptr);
    LightmapEntry& shared = *set->entries[0];
    for (RHXu32 i = 0; i < lightmapCount && i < level->lightmaps.Count(); ++i)
    {
        shared.textures[i] = MakeTexture(level, 0, i, level->lightmaps[i]);
        level->lightmaps[i] = nullptr;
    }
    // The bitmaps now belong to their textures.
    level->lightmaps.Clear();
}

void InteriorLightmapManager::removeSet(RHXi32 index)
{
    LightmapSet* set = m_sets[RHXu32(index)];
    // Instance entries left behind (their instances were never removed) go with the set; their
    // slot fields are not written, the instances may be gone.
    for (LightmapEntry* entry : set->entries)
    {
        for (CTextureRef*& handle : entry->textures)
            ReleaseHandle(handle);
        delete entry;
    }
    set->entries.Free();
    *set->indexField = -1;
    delete set;
    const RHXu32 last = m_sets.Count() - 1;
    if (RHXu32(index) != last)
    {
        m_sets[RHXu32(index)] = m_sets[last];
        *m_sets[RHXu32(index)]->indexField = index;
    }
    m_sets.PopBack();
}

void InteriorLightmapManager::addInstance(RHXi32 index, RHXi32* indexField, CInteriorInstance* instance)
{
    LightmapSet* set = m_sets[RHXu32(index)];
    auto* entry = new LightmapEntry;
    entry->instance = instance;
    entry->indexField = indexField;
    FillArray(entry->textures, set->lightmapCount, static_cast<CTextureRef*>(nullptr));
    *indexField = RHXi32(set->entries.Count());
    set->entries.PushBack(entry);
}

void InteriorLightmapManager::removeInstance(RHXi32 index, RHXi32 slot)
{
    LightmapSet* set = m_sets[RHXu32(index)];
    if (set->entries.Count() == 0)
        return;
    LightmapEntry* entry = set->entries[RHXu32(slot)];
    for (CTextureRef*& handle : entry->textures)
        ReleaseHandle(handle);
    if (set->entries.Count() == 1)
        *entry->indexField = -1;
    entry->textures.Free();
    delete entry;
    const RHXu32 last = set->entries.Count() - 1;
    if (RHXu32(slot) != last)
    {
        set->entries[RHXu32(slot)] = set->entries[last];
        *set->entries[RHXu32(slot)]->indexField = slot;
    }
    set->entries.PopBack();
}

CTextureRef* InteriorLightmapManager::getLightmap(RHXi32 index, RHXi32 slot, RHXu32 lightmap) const
{
    if (index < 0 || RHXu32(index) >= m_sets.Count())
        return nullptr;
    const LightmapSet* set = m_sets[RHXu32(index)];
    if (lightmap >= set->lightmapCount || set->entries.Count() == 0)
        return nullptr;
    if (slot > 0 && RHXu32(slot) < set->entries.Count() && set->entries[RHXu32(slot)]->textures[lightmap])
        return set->entries[RHXu32(slot)]->textures[lightmap];
    return set->entries[0]->textures[lightmap];
}

CGraphicImage* InteriorLightmapManager::getLightmapBitmap(RHXi32 index, RHXi32 slot, RHXu32 lightmap) const
{
    return KeptBitmap(getLightmap(index, slot, lightmap));
}

CDynamicArray<CTextureRef*>& InteriorLightmapManager::getEntryTextures(RHXi32 index, RHXi32 slot)
{
    return m_sets[RHXu32(index)]->entries[RHXu32(slot)]->textures;
}

CTextureRef* InteriorLightmapManager::makeInstanceLightmap(RHXi32 index, RHXi32 slot, RHXu32 lightmap)
{
    LightmapSet* set = m_sets[RHXu32(index)];
    CTextureRef*& handle = set->entries[RHXu32(slot)]->textures[lightmap];
    if (handle && KeptBitmap(handle))
        return handle;
    const CGraphicImage* shared = KeptBitmap(set->entries[0]->textures[lightmap]);
    auto* copy = shared ? new CGraphicImage(*shared) : new CGraphicImage;
    CTextureRef* made = MakeTexture(set->level, ++m_textureSerial, lightmap, copy);
    ReleaseHandle(handle);
    handle = made;
    return handle;
}

void InteriorLightmapManager::releaseEntryLightmaps(RHXi32 index, RHXi32 slot)
{
    for (CTextureRef*& handle : getEntryTextures(index, slot))
        ReleaseHandle(handle);
}

bool InteriorLightmapManager::reloadSharedBitmaps(RHXi32 index, RHXi32 slot)
{
    LightmapSet* set = m_sets[RHXu32(index)];
    if (slot == 0 || set->lightmapCount == 0)
        return false;
    if (KeptBitmap(set->entries[0]->textures[0]))
        return true;
    CInteriorInstance* instance = set->entries[RHXu32(slot)]->instance;
    CInteriorResource* resource = instance ? instance->getResource() : nullptr;
    if (!resource || !gResourceManager)
        return false;
    const char* path = instance->interiorFile ? instance->interiorFile : "";
    CStream* stream = gResourceManager->OpenStream(path);
    if (!stream)
    {
        Con::error("Unable to load interior: %s", path);
        return false;
    }
    std::snprintf(gResourceManager->CurrentLoadPath(), CResourceManager::kCurrentLoadSize, "%s", path);
    CInteriorResource fresh;
    const bool read = fresh.read(*stream);
    gResourceManager->CloseStream(stream);
    if (!read)
        return false;
    for (RHXu32 l = 0; l < resource->detailLevels.Count() && l < fresh.detailLevels.Count(); ++l)
    {
        Interior* level = resource->detailLevels[l];
        Interior* reread = fresh.detailLevels[l];
        if (level->lightmapSet < 0)
            continue;
        LightmapEntry& shared = *m_sets[RHXu32(level->lightmapSet)]->entries[0];
        for (RHXu32 i = 0; i < shared.textures.Count() && i < reread->lightmaps.Count(); ++i)
        {
            CGraphicImage* bitmap = reread->lightmaps[i];
            reread->lightmaps[i] = nullptr;
            if (!bitmap)
                continue;
            if (shared.textures[i] && !shared.textures[i]->isNull())
            {
                CTextureEntry* entry = shared.textures[i]->getEntry();
                delete entry->bitmap;
                entry->bitmap = bitmap;
            }
            else
            {
                ReleaseHandle(shared.textures[i]);
                shared.textures[i] = MakeTexture(level, 0, i, bitmap);
            }
        }
    }
    return true;
}

void InteriorLightmapManager::dropUnkeptBitmaps()
{
    for (RHXu32 s = m_sets.Count(); s-- > 0;)
    {
        LightmapSet* set = m_sets[s];
        for (RHXu32 e = set->entries.Count(); e-- > 0;)
            for (RHXu32 i = set->lightmapCount; i-- > 0;)
            {
                CTextureRef* handle = set->entries[e]->textures[i];
                if (!KeptBitmap(handle))
                    continue;
                const bool retain = i < set->level->lightmapRetain.Count() && set->level->lightmapRetain[i];
                if (retain)
                    continue;
                delete handle->getEntry()->bitmap;
                handle->getEntry()->bitmap = nullptr;
            }
    }
}

void InteriorLightmapManager::releaseAllLightmaps()
{
    for (LightmapSet* set : m_sets)
        for (LightmapEntry* entry : set->entries)
            for (CTextureRef*& handle : entry->textures)
                ReleaseHandle(handle);
}

void InteriorLightmapManager::uploadSet(LightmapSet& set)
{
    std::vector<bool> used(set.lightmapCount, false);
    for (RHXu32 e = set.entries.Count(); e-- > 0;)
        for (RHXu32 i = set.lightmapCount; i-- > 0;)
        {
            if (e == 0 && !used[i])
                continue;
            CTextureRef* handle = set.entries[e]->textures[i];
            if (KeptBitmap(handle))
            {
                if (handle->getEntry()->glName == 0)
                    CTextureManager::uploadTexture(handle->getEntry());
            }
            else if (e != 0)
                used[i] = true;
        }
}

void InteriorLightmapManager::uploadMissingLightmaps()
{
    for (RHXu32 s = m_sets.Count(); s-- > 0;)
        uploadSet(*m_sets[s]);
}

RHXi32 InteriorLightmapManager::getVertexBuffer(RHXu32 format)
{
    for (RHXu32 i = 0; i < 3; ++i)
    {
        if (kVertexFormats[i] != format)
            continue;
        if (m_vertexBuffers[i] == -1 && gGLExtensionFlags.hasEXTVertexBuffer && GLActiveTable.glAllocateVertexBufferEXT)
            m_vertexBuffers[i] = GLActiveTable.glAllocateVertexBufferEXT(kVertexBufferSize, GLint(format), GL_FALSE);
        return m_vertexBuffers[i];
    }
    return -1;
}

void InteriorLightmapManager::freeVertexBuffers()
{
    for (RHXi32& buffer : m_vertexBuffers)
    {
        if (buffer != -1 && gGLExtensionFlags.hasEXTVertexBuffer && GLActiveTable.glFreeVertexBufferEXT)
            GLActiveTable.glFreeVertexBufferEXT(buffer);
        buffer = -1;
    }
}

void InteriorLightmapManager::onTextureEvent(RHXu32 code)
{
    if (code == 0)
    {
        std::vector<GLuint> names;
        names.reserve(kInitialNameRoom);
        for (RHXu32 s = m_sets.Count(); s-- > 0;)
            for (RHXu32 e = m_sets[s]->entries.Count(); e-- > 0;)
                for (RHXu32 i = m_sets[s]->lightmapCount; i-- > 0;)
                {
                    CTextureRef* handle = m_sets[s]->entries[e]->textures[i];
                    if (!handle || handle->isNull() || handle->getEntry()->glName == 0)
                        continue;
                    names.push_back(handle->getEntry()->glName);
                    handle->getEntry()->glName = 0;
                }
        if (!names.empty() && GLActiveTable.glDeleteTextures)
            GLActiveTable.glDeleteTextures(GLsizei(names.size()), names.data());
        freeVertexBuffers();
    }
    else if (code == 1 && m_sets.Count() > 0 && gRelight)
        gRelight();
}

void InteriorLightmapManager::SetRelightFunction(RelightFunction relight)
{
    gRelight = relight;
}

void InteriorLightmapManager::registerEvents()
{
    if (m_eventKey == -1)
        m_eventKey = RHXi32(CTextureManager::registerEventCallback(&OnTextureEvent, this));
}

void InteriorLightmapManager::unregisterEvents()
{
    if (m_eventKey != -1)
        CTextureManager::unregisterEventCallback(RHXu32(m_eventKey));
    m_eventKey = -1;
}

CDynamicArray<CTextureRef*>* prepareInstanceLightMaps(CInteriorInstance* instance, RHXu32 levelIndex)
{
    CInteriorResource* resource = instance ? instance->getResource() : nullptr;
    if (!resource || levelIndex >= resource->detailLevels.Count() || instance->getLightmapSlot() < 0)
        return nullptr;
    const RHXi32 set = resource->detailLevels[levelIndex]->lightmapSet;
    if (set < 0)
        return nullptr;
    gInteriorLightmaps.reloadSharedBitmaps(set, instance->getLightmapSlot());
    return &gInteriorLightmaps.getEntryTextures(set, instance->getLightmapSlot());
}

void deleteInstanceTextures(CInteriorInstance* instance)
{
    CInteriorResource* resource = instance ? instance->getResource() : nullptr;
    if (!resource || instance->getLightmapSlot() < 0)
        return;
    instance->dropLitLightmaps();
    std::vector<GLuint> names;
    for (Interior* level : resource->detailLevels)
    {
        if (level->lightmapSet < 0)
            continue;
        for (CTextureRef* handle : gInteriorLightmaps.getEntryTextures(level->lightmapSet, instance->getLightmapSlot()))
            if (handle && !handle->isNull() && handle->getEntry()->glName != 0)
            {
                names.push_back(handle->getEntry()->glName);
                handle->getEntry()->glName = 0;
            }
    }
    if (!names.empty() && GLActiveTable.glDeleteTextures)
        GLActiveTable.glDeleteTextures(GLsizei(names.size()), names.data());
}

void deleteAllInstanceTextures()
{
    std::vector<CInteriorInstance*> instances;
    for (RHXu32 s = 0; s < gInteriorLightmaps.getSetCount(); ++s)
        for (const InteriorLightmapManager::LightmapEntry* entry : gInteriorLightmaps.getSet(RHXi32(s))->entries)
            if (entry->instance && std::find(instances.begin(), instances.end(), entry->instance) == instances.end())
                instances.push_back(entry->instance);
    for (CInteriorInstance* instance : instances)
        deleteInstanceTextures(instance);
}

void releaseInstanceLightmaps(CInteriorInstance* instance)
{
    CInteriorResource* resource = instance ? instance->getResource() : nullptr;
    if (!resource || instance->getLightmapSlot() < 0)
        return;
    for (Interior* level : resource->detailLevels)
        if (level->lightmapSet >= 0)
            gInteriorLightmaps.releaseEntryLightmaps(level->lightmapSet, instance->getLightmapSlot());
}

void initInteriorLightmaps()
{
    gInteriorLightmaps.registerEvents();
}

void shutdownInteriorLightmaps()
{
    gInteriorLightmaps.unregisterEvents();
    gInteriorLightmaps.freeVertexBuffers();
}

void RegisterInteriorLoader(CResourceManager& manager)
{
    manager.RegisterExtension(".dif", &CInteriorResource::load);
}
