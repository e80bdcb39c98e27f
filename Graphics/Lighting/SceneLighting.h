// CSceneLighting: the static lighting run of a mission, cut into steps on the timed event queue so
// that the main loop keeps running (and the canvas is repainted) while terrain and interiors are
// lit; qlSceneLightingProcessEvent, the event of one step; ObjectProxy, what each lit object
// offers the run.
#pragma once

#include <string>

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/Lighting/PersistInfo.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/ObjectBase.h"

class CLightInfo;
class CRenderableObject;
class CShadowTree;

// One run at a time: a new run deletes the running one. The object is a member of the game
// connection's group, so a disconnection deletes it (and the run, without its callback). Main
// thread only.
class CSceneLighting : public CObjectBase
{
  public:
    // The flag bits of lightScene.
    static constexpr RHXu32 kForceAlways = 1;   // light even with a cache; do not test writing
    static constexpr RHXu32 kForceWritable = 2; // light even with a cache; the file must be writable
    static constexpr RHXu32 kRestoreOnly = 4;   // use the cache; when it does not load, do not light
    // The type bits of the objects the run lights.
    static constexpr RHXu32 kTerrainTypeBit = 4;
    static constexpr RHXu32 kInteriorTypeBit = 8;
    // A step of the object pass applies lights for at most this long.
    static constexpr RHXu32 kSliceMs = 500;

    // The run's view of one lit object (an interior instance or a terrain block).
    class ObjectProxy
    {
      public:
        enum class Kind
        {
            Other,
            Interior,
            Terrain,
        };
        ObjectProxy(CObjectBase* object, Kind kind);
        virtual ~ObjectProxy();
        ObjectProxy(const ObjectProxy&) = delete;
        ObjectProxy& operator=(const ObjectProxy&) = delete;

        virtual bool prepareResources() { return true; }
        virtual void beginLighting() {}
        virtual bool acceptLight(CLightInfo* light)
        {
            (void)light;
            return false;
        }
        virtual void applyLight(CLightInfo* light) { (void)light; }
        virtual void finishLighting(bool apply) { (void)apply; }
        // Non-zero: identifies the object's resource; 0: the object cannot be validated.
        virtual RHXu32 getValidationWord() = 0;
        // True when the chunk's validation word is the proxy's.
        virtual bool restoreFromChunk(PersistInfo::PersistChunk* chunk);
        virtual bool storeToChunk(PersistInfo::PersistChunk* chunk);
        // The interior file of an interior instance, for the progress messages; null otherwise.
        virtual const char* getInteriorFile() const { return nullptr; }

        // Null once the object is deleted.
        CObjectBase* getObject() const { return m_object; }
        Kind getKind() const { return m_kind; }

        RHXu32 validationWord = 0;

      private:
        CObjectBase* m_object;
        Kind m_kind;
    };

    // The proxies of interior instances and terrain blocks (SceneLightingInteriorProxy.h,
    // SceneLightingTerrainProxy.h).
    class InteriorProxy;
    class TerrainProxy;
    // The proxies of the interior instances and terrain blocks, for an object with either type
    // bit (null for any other object): the factory start-up registers.
    static ObjectProxy* makeSceneProxy(CRenderableObject* object);
    // Adds the light-facing outside surfaces of the proxy's interior (level -1: its last detail
    // level) to the shadow tree as occluders of a vector light; nothing for other lights or an
    // instance in no outdoor zone.
    static void addInteriorShadowPolygons(CShadowTree& tree, InteriorProxy* proxy, CLightInfo* light, RHXi32 level);

    // Makes the proxy of an object with the terrain or interior type bit (null: the object is not
    // lit). The interior and terrain lighting register it.
    using ProxyFactory = ObjectProxy* (*)(CRenderableObject* object);
    static void SetProxyFactory(ProxyFactory factory);
    static ProxyFactory GetProxyFactory();
    // The millisecond clock the steps measure with (the real-time clock unless replaced).
    using Clock = RHXu32 (*)();
    static void SetClock(Clock clock);
    // The mission lighting cache operations: load fills the proxies from the file, save writes
    // them. Unset, a cache never loads and never saves.
    struct CacheOperations
    {
        bool (*load)(CSceneLighting& run, const char* path) = nullptr;
        bool (*save)(CSceneLighting& run, const char* path) = nullptr;
        void (*purge)(CSceneLighting& run) = nullptr;
    };
    static void SetCacheOperations(const CacheOperations& operations);
    // The mission lighting cache file (SceneLightingCache.cpp), the operations start-up registers.
    static bool loadCacheFile(CSceneLighting& run, const char* path);
    static bool saveCacheFile(CSceneLighting& run, const char* path);
    static void purgeCacheFileList(CSceneLighting& run);
    // The purge keeps the cache files of all missions at or below this many kilobytes.
    static constexpr RHXu32 kPurgeLimitKB = 20000;
    // The game connection's mission checksum captured when the run started.
    static RHXi32 getMissionChecksum();
    // What the run hands the interior light-map manager; unset operations do nothing.
    struct InteriorLightMapOperations
    {
        void (*deleteInstanceTextures)() = nullptr;
        void (*releaseInstanceLightMaps)(CObjectBase* instance) = nullptr;
        void (*releaseAllInstanceLightMaps)() = nullptr;
        void (*uploadChangedLightMaps)() = nullptr;
        void (*dropLightMapSources)() = nullptr;
    };
    static void SetInteriorLightMapOperations(const InteriorLightMapOperations& operations);

    CSceneLighting();
    ~CSceneLighting() override;

    // Starts (or restarts) lighting the mission. True when the run was started and finishes through
    // its steps (the callback runs at its end); false when it finished at once (the callback runs
    // at once) or was refused (no game connection, registration failed; no callback).
    static bool lightScene(const char* callback, RHXu32 flags);
    static bool isSceneLightingActive();
    static CSceneLighting* getCurrentRun();

    bool loadCache(const char* path);
    bool saveCache(const char* path);
    void purgeCacheFiles();

    // The cache file of a mission file: lower-cased, cut at ".mis", then ".ml" ("-raw.ml" at a
    // non-zero lighting profile quality).
    static std::string cachePathFor(const char* missionFile, RHXi32 quality);

    // Runs step number step with its two values (the event calls it).
    void processStep(RHXi32 first, RHXi32 second, RHXi32 step);

    // 0 .. 1 while a run is active; bound as "$CSceneLighting::lightingProgress".
    static RHXf32 lightingProgress;
    // Bound as "$CSceneLighting::terminateLighting"; cleared when a run starts, read by nothing.
    static bool terminateLighting;

    // Whether interiors were drawn with vertex colours when the run started.
    bool getVertexLighting() const { return m_vertexLighting; }

    RHXu32 objectStartTime = 0;
    RHXu32 runStartTime = 0;
    CDynamicArray<ObjectProxy*> proxies;
    CDynamicArray<ObjectProxy*> passList;
    CDynamicArray<CLightInfo*> lights;
    RHXu32 lightStartTime = 0;
    char cachePath[1024] = {};

  private:
    bool startLighting(RHXu32 flags);
    void completeLighting();
    void postStep(RHXi32 first, RHXi32 second, RHXi32 step);
    void repaint();
    static void applyInteriorLightMaps(bool capturedMode);
    void describeObject(const char* indent, RHXu32 index, RHXu32 count, ObjectProxy* proxy);
    RHXf32 seconds(RHXu32 since) const;

    bool m_vertexLighting = false;
};

// One step of a run: the step number and its two values, for the run it targets.
class qlSceneLightingProcessEvent : public CGameEventBase
{
  public:
    qlSceneLightingProcessEvent(RHXi32 first, RHXi32 second, RHXi32 step)
        : firstIndex(first), secondIndex(second), stepNumber(step)
    {
    }
    void Process(CObjectBase* target) override;

    RHXi32 firstIndex;
    RHXi32 secondIndex;
    RHXi32 stepNumber;
};
