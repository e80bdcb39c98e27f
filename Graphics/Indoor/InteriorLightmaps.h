// The interiors' lightmap registry (gInteriorLightmaps) and the ".dif" loader registration.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"

class CGraphicImage;
class CInteriorInstance;
class CResourceManager;
class CTextureRef;
class Interior;

// The one registry of interior lightmap textures: per detail level a set holding the shared
// textures (entry 0) and one entry per instance that uses the level (its own copies, null where
// the shared one is used). Set and slot numbers are the ones the registry wrote into the level's
// and the instance's index fields; they are not checked. Main thread only (texture events come
// on the main thread too).
class InteriorLightmapManager
{
  public:
    // The border of a lightmap region around its surface's stored rectangle. The file keeps no
    // border and the rectangles are packed edge to edge, so a relight that wrote a border would
    // overwrite the neighbouring surfaces' texels: a region is exactly its rectangle.
    static constexpr RHXu32 kLightmapBorder = 0;
    // The texture type of every lightmap (the bitmap is kept, the upload made on demand).
    static constexpr RHXu32 kLightmapTextureType = 2;
    // The vertex-buffer formats the surface passes borrow buffers of, and their size.
    static constexpr RHXu32 kVertexFormats[3] = {0x8702, 0x8704, 0x8705};
    static constexpr RHXu32 kVertexBufferSize = 512;

    struct LightmapEntry
    {
        CInteriorInstance* instance = nullptr; // null for the shared entry
        RHXi32* indexField = nullptr;
        CDynamicArray<CTextureRef*> textures;
    };
    struct LightmapSet
    {
        Interior* level = nullptr;
        RHXi32* indexField = nullptr;
        RHXu32 lightmapCount = 0;
        RHXi32 sharedIndex = -1; // the shared entry's index field
        CDynamicArray<LightmapEntry*> entries;
    };

    InteriorLightmapManager() = default;
    ~InteriorLightmapManager();
    InteriorLightmapManager(const InteriorLightmapManager&) = delete;
    InteriorLightmapManager& operator=(const InteriorLightmapManager&) = delete;

    // A set for the level, its position written to indexField; the level's lightmap bitmaps go to
    // the shared textures (the level's list is emptied).
    void createSet(RHXi32* indexField, RHXu32 lightmapCount, Interior* level);
    // Removes the set; the last set moves into its place (its index field follows).
    void removeSet(RHXi32 set);
    // A new entry; its position is written to indexField.
    void addInstance(RHXi32 set, RHXi32* indexField, CInteriorInstance* instance);
    // Releases the entry's textures and removes it; the last entry moves into its place.
    void removeInstance(RHXi32 set, RHXi32 slot);

    // The slot's own handle of the lightmap, else the shared one's (null when there is none).
    CTextureRef* getLightmap(RHXi32 set, RHXi32 slot, RHXu32 lightmap) const;
    // The kept bitmap of that texture; null when there is none.
    CGraphicImage* getLightmapBitmap(RHXi32 set, RHXi32 slot, RHXu32 lightmap) const;
    CDynamicArray<CTextureRef*>& getEntryTextures(RHXi32 set, RHXi32 slot);
    // The slot's own copy of the lightmap, made from the shared bitmap when it has none.
    CTextureRef* makeInstanceLightmap(RHXi32 set, RHXi32 slot, RHXu32 lightmap);
    void releaseEntryLightmaps(RHXi32 set, RHXi32 slot);
    // Reads the shared bitmaps of every level of the slot's instance from its file again when they
    // were dropped; false when they cannot be had.
    bool reloadSharedBitmaps(RHXi32 set, RHXi32 slot);
    // Deletes every kept bitmap that its level does not ask to retain.
    void dropUnkeptBitmaps();
    void releaseAllLightmaps();
    // Uploads the kept bitmaps of textures without a GL name (a shared one only when some instance
    // uses it).
    void uploadMissingLightmaps();
    // The cached vertex buffer of a format, -1 for any other format or without the extension.
    RHXi32 getVertexBuffer(RHXu32 format);
    void freeVertexBuffers();

    // Texture events: 0 the GL textures are about to go, 1 they were rebuilt.
    void onTextureEvent(RHXu32 code);
    // What event 1 starts: the scene lighting with its restore-only flag (set at start-up).
    using RelightFunction = bool (*)();
    static void SetRelightFunction(RelightFunction relight);

    RHXu32 getSetCount() const { return m_sets.Count(); }
    LightmapSet* getSet(RHXi32 set) const { return m_sets[RHXu32(set)]; }

    void registerEvents();
    void unregisterEvents();
    bool isRegistered() const { return m_eventKey != -1; }

  private:
    void uploadSet(LightmapSet& set);

    CDynamicArray<LightmapSet*> m_sets;
    RHXi32 m_eventKey = -1;
    RHXi32 m_vertexBuffers[3] = {-1, -1, -1};
    // Numbers the instance textures so that a name is never reused while its texture lives (an
    // entry keeps its textures' names when it moves into a freed slot).
    RHXu32 m_textureSerial = 0;
};

extern InteriorLightmapManager gInteriorLightmaps;

// The scene lighting's two wrappers: the shared bitmaps reloaded, then the entry's handles; and
// one instance's share of dropping the GL textures (its own textures' GL names).
CDynamicArray<CTextureRef*>* prepareInstanceLightMaps(CInteriorInstance* instance, RHXu32 level);
void deleteInstanceTextures(CInteriorInstance* instance);
// Every registered instance's share, before a lighting run replaces their textures.
void deleteAllInstanceTextures();
// Releases the instance's own lightmaps in the sets of all its levels (it draws with the shared
// ones until it is lit again).
void releaseInstanceLightmaps(CInteriorInstance* instance);

// Registers the registry for the texture manager's events (start-up, after the texture manager).
void initInteriorLightmaps();
// Withdraws that registration and frees the vertex buffers.
void shutdownInteriorLightmaps();

// Registers the ".dif" interior loader (CInteriorResource::load) with the resource manager.
void RegisterInteriorLoader(CResourceManager& manager);
