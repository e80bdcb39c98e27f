// Texture manager: counted handles to cached GL textures made from bitmaps, found by name with an
// extension search and a walk up the directories, dropped and rebuilt around a GL context change.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/GrafX/GraphicImage.h"

// Texture types: how a bitmap is prepared, uploaded and kept (see CTextureManager::createTexture).
enum TextureType : RHXu32
{
    TextureInterface = 0,   // level 0 only, bitmap deleted
    TextureKeepBitmap = 1,  // level 0 only, bitmap kept for pixel reads
    TextureOwnerUpload = 2, // bitmap kept, GL texture made by its owner on demand
    TextureRegistered = 3,  // registerTexture only: kept and uploaded again from memory
    TextureWorld = 4,       // mip chain, detail A, plus reduced texture
    TextureTerrainOwned = 5,
    TextureDetailB = 6,
    TextureDetailC = 7, // plus reduced texture
    TextureTerrainHalved = 8,
    TextureInvertedHalved = 9,
    TextureTerrain = 10,
    TextureClearedBorder = 11,
    TextureTypeCount = 12,
};

// One cached texture. Drawing code reads the sizes directly.
struct CTextureEntry
{
    CTextureEntry* next = nullptr;
    CTextureEntry* previous = nullptr;
    CTextureEntry* hashNext = nullptr;
    RHXu32 type = 0;
    CGraphicImage* bitmap = nullptr; // owned, only for the types that keep it
    RHXu32 glName = 0;
    RHXu32 reducedGLName = 0;
    const char* name = nullptr; // interned; null for an anonymous texture
    RHXu32 paddedWidth = 0;
    RHXu32 paddedHeight = 0;
    RHXu32 bitmapWidth = 0;
    RHXu32 bitmapHeight = 0;
    RHXu32 uploadWidth = 0;
    RHXu32 uploadHeight = 0;
    RHXu8 nearest = 0;
    RHXu8 clamp = 0;
    RHXi32 refCount = 0;
};

// While set, handles hand out the reduced GL name of entries that have one.
extern bool UseReducedTexture;

// A counted handle to one entry; empty when null. Main thread only.
class CTextureRef
{
  public:
    CTextureRef() = default;
    // Loads by name (extension search); empty when no file matches.
    CTextureRef(const char* name, RHXu32 type, bool clamp);
    // Makes a texture of the bitmap; ownership of the bitmap passes to the manager.
    CTextureRef(const char* name, CGraphicImage* bitmap, RHXu32 type, bool clamp);
    CTextureRef(const CTextureRef& other);
    CTextureRef& operator=(const CTextureRef& other);
    ~CTextureRef() { release(); }

    void assign(const CTextureRef& other);
    // Load or create; true when the handle is not empty afterwards.
    bool set(const char* name, RHXu32 type, bool clamp);
    bool set(const char* name, CGraphicImage* bitmap, RHXu32 type, bool clamp);
    void addRef();
    // Gives the reference back (freeing the entry at 0) and empties the handle.
    void release();
    bool isNull() const { return m_entry == nullptr; }
    RHXu32 getGLName() const;
    void setFilterNearest();
    void setClamp(bool clamp);
    // Uploads the kept bitmap again after its owner changed the pixels.
    void refresh();
    // Uploads a bitmap the caller keeps (terrain textures).
    void refreshFrom(CGraphicImage* bitmap);

    CTextureEntry* getEntry() const { return m_entry; }
    CTextureEntry* operator->() const { return m_entry; }

  private:
    void hold(CTextureEntry* entry);
    CTextureEntry* m_entry = nullptr;
};

// A bitmap held as a grid of 256 x 256 tiles, each an anonymous type-0 texture with clamp.
struct CChunkedTexture
{
    static constexpr RHXu32 kTileSize = 256;

    CChunkedTexture* next = nullptr;
    const char* name = nullptr; // interned
    RHXu32 columns = 0;
    RHXu32 rows = 0;
    RHXu32 width = 0;
    RHXu32 height = 0;
    CTextureRef* tiles = nullptr;    // columns x rows, row by row
    CGraphicImage* bitmap = nullptr; // kept when the creator asked for it

    CTextureRef* getTile(RHXu32 column, RHXu32 row) { return &tiles[row * columns + column]; }
};

// Events posted to subscribers.
enum TextureEventCode : RHXu32
{
    TextureEventZombify = 0,   // every GL texture is about to be dropped
    TextureEventResurrect = 1, // they have been rebuilt
};
using TextureEventCallback = void (*)(RHXu32 eventCode, void* userData);

// The one texture cache. Main thread only, inside the GL context of the video device.
class CTextureManager
{
  public:
    static constexpr RHXu32 kHashBuckets = 1023;
    // File names are built here during the search: a name plus its longest extension must fit.
    static constexpr RHXu32 kSearchBufferSize = 512;
    // A reduced texture starts this many levels below the first uploaded one.
    static constexpr RHXu32 kReducedLevelSkip = 4;

    // Also binds $Config::OpenGL::force16BitTexture and forcePalettedTexture when the console runs.
    static void init();
    // Binds the two force variables (for a console started after init).
    static void bindConsoleVariables();
    // Shutdown, first step: drops every GL texture and bitmap, keeping the entries.
    static void releaseAll();
    // Shutdown, second step: frees every entry and the bucket table.
    static void destroy();

    // The cached entry of (name, type, clamp), or a new one from the bitmap file; null when no
    // file matches or the name is too long for the search buffer.
    static CTextureEntry* loadTexture(const char* name, RHXu32 type, bool clamp);
    // Makes (or refreshes the cached) entry from the bitmap; the manager takes the bitmap (types 1
    // and 2 keep it, type 5 leaves it to the caller, the rest delete it). Type 3 is registerTexture.
    static CTextureEntry* createTexture(const char* name, CGraphicImage* bitmap, RHXu32 type, bool clamp);
    // A type-3 entry that keeps the bitmap and uploads all its levels as they are.
    static CTextureEntry* registerTexture(const char* name, CGraphicImage* bitmap, bool clamp);
    // A new image from the first file the search finds, or null. The caller owns it.
    static CGraphicImage* loadBitmapFile(const char* name);
    static CTextureEntry* findEntry(const char* internedName, RHXu32 type, bool clamp);
    static void insertEntry(CTextureEntry* entry);
    static void unlinkEntry(CTextureEntry* entry);
    static void freeEntry(CTextureEntry* entry);
    // True when the entry has a GL name afterwards (false while the application is inactive).
    static bool createGLTexture(CGraphicImage* bitmap, bool clamp, RHXu32 firstLevel, RHXu32 type,
                                CTextureEntry* entry);
    static void uploadTexture(CTextureEntry* entry);
    static void uploadTextureFrom(CTextureEntry* entry, CGraphicImage* bitmap);

    static void zombify();
    static void resurrect();
    static void flush();
    static bool isZombified();

    static RHXu32 registerEventCallback(TextureEventCallback callback, void* userData);
    static void unregisterEventCallback(RHXu32 key);
    static void postEvent(RHXu32 code);

    // Chunked textures. create replaces the bitmap (taking it) of a chunked texture of that name,
    // or makes one; keepBitmap keeps it for resurrect, else it is dropped after the tiles are built.
    static CChunkedTexture* createChunkedTexture(const char* name, CGraphicImage* bitmap, bool keepBitmap);
    // The existing one, or one read from the file (bitmap dropped); null when no file matches.
    static CChunkedTexture* loadChunkedTexture(const char* name);
    static void destroyChunkedTexture(CChunkedTexture* texture);

    // The shell's application-active flag: while it reads false (a full-screen window in the
    // background without a GL context) no GL texture is made or deleted. Null reads true.
    static void setApplicationActiveSource(bool (*isActive)());

    // For tests and diagnostics: the list of all entries, newest first.
    static CTextureEntry* firstEntry();
    static RHXu32 entryCount();
    // True between init and destroy; code that also runs without a manager (tools) asks first.
    static bool isInitialized();
};

// The native side of the script functions flushTextureCache() and clearTextureHolds(name).
void flushTextureCache();
// Accepted and without effect.
void clearTextureHolds(const char* name);
