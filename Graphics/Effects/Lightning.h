// Lightning: a box-shaped storm ghosted from the map server with a datablock naming the bolt
// textures. Each strike the server sends becomes three jagged, branching bolts from the top of the
// box down to the struck point, which flicker, then fade within 1.6 seconds.
#pragma once

#include <memory>
#include <vector>

#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Math/Color.h"
#include "Math/Point.h"

class CRenderableObject;

class CLightningData : public CTimeCriticalObjectData
{
  public:
    static constexpr RHXu32 kTextureCount = 8;
    static constexpr RHXi32 kNameLength = 255;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CLightningData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObjectData::sClassRecord; }
    static void InitPersistFields();

    // On the client loads the eight textures (an empty name gives an empty handle).
    bool PreLoad(bool isServer, char* errorText, std::size_t errorTextSize) override;
    // The eight names as stream strings of at most 255 characters, in order.
    void Pack(CPacketStream& stream) override;
    void Unpack(CPacketStream& stream) override;

    const char* strikeTextureNames[kTextureCount] = {"", "", "", "", "", "", "", ""};
    CTextureRef strikeTextures[kTextureCount];
};

// One node of a path: where it lies and the direction on from it.
struct LightningNode
{
    CPoint3F point{0.0f, 0.0f, 0.0f};
    CPoint3F direction{0.0f, 0.0f, -1.0f};
};

// A jagged path of nodes from a start to an end point.
class LightningBoltPath
{
  public:
    // n nodes (at least 2) from start to end, each step tilted by up to maxAngle degrees from the
    // last direction and of a length between the straight step and the step over cos(maxAngle).
    void Generate(const CPoint3F& start, const CPoint3F& end, RHXu32 n, RHXf32 maxAngle);

    std::vector<LightningNode> nodes;
    CPoint3F start{0.0f, 0.0f, 0.0f};
    CPoint3F end{0.0f, 0.0f, 0.0f};
    RHXu32 nodeCount = 0;
    RHXf32 maxAngle = 0.0f;
};

class LightningBolt
{
  public:
    static constexpr RHXu32 kMaxMainNodes = 10;

    void GeneratePath();
    // A sub-path between each pair of consecutive main nodes.
    void GenerateSegments();
    // Branches off the main nodes but the last, each with a chance of 0.3.
    void AddBranches();
    void CreateBranch(const CPoint3F& start, const CPoint3F& end, RHXi32 depth, RHXf32 branchWidth);
    // Advances the fade over dt seconds, the branches with it.
    void AdvanceTime(RHXf32 dt);
    // The strip of the sub-paths, then the branches (made fading with their parent). Nothing until
    // visible; until fading the sub-paths are made anew each time (the bolt flickers).
    void Render(const CPoint3F& camera, bool fog, RHXf32 fogScale);
    // The triangle-strip vertices Render draws for the main bolt (two per node).
    std::vector<CPoint3F> StripVertices(const CPoint3F& camera) const;
    // max(0, 1 - fade) while fading, else 1.
    RHXf32 Alpha() const { return fading ? (fade < 1.0f ? 1.0f - fade : 0.0f) : 1.0f; }

    LightningBoltPath mainPath;
    CPoint3F start{0.0f, 0.0f, 0.0f};
    CPoint3F end{0.0f, 0.0f, 0.0f};
    RHXu32 mainNodes = 10;
    RHXf32 maxAngle = 30.0f;
    RHXu32 subNodes = 4;
    RHXf32 subAngle = 15.0f;
    std::vector<LightningBoltPath> subPaths;
    std::vector<std::unique_ptr<LightningBolt>> branches;
    RHXf32 width = 1.0f;
    RHXf32 fadeTime = 1.0f;
    RHXf32 elapsed = 0.0f;
    RHXf32 fadeStart = 0.2f;
    bool fading = false;
    RHXf32 fade = 0.0f;
    bool visible = false;
    RHXf32 showDelay = 0.0f;
};

struct LightningStrike
{
    static constexpr RHXf32 kLifetime = 1.6f;
    RHXf32 x = 0.0f;
    RHXf32 y = 0.0f;
    RHXf32 lifetime = kLifetime;
    RHXf32 elapsed = 0.0f;
    CPoint3F point{0.0f, 0.0f, 0.0f};
    LightningBolt bolts[3];
};

// Main thread only. On the client every lightning object is a ghost: the server's steps (timing,
// target choice, "ApplyDamage", the script methods) do nothing there.
class CLightningObject : public CTimeCriticalObject
{
  public:
    static constexpr RHXu32 kStateMask = 0x1;
    // Static, terrain, interior, water and force-field objects stop a strike.
    static constexpr RHXu32 kStrikeRayMask = 0x11d;
    // The objects a random strike may choose as its target.
    static constexpr RHXu32 kTargetMask = 0xa8000;

    CLightningObject();
    ~CLightningObject() override;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CLightningObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObject::sClassRecord; }
    static void InitPersistFields();

    bool OnAdd() override;
    void OnRemove() override;
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    // The server's strike timing (nothing on a ghost).
    void ProcessTick(const CMove* move) override;
    void AdvanceTime(RHXf32 seconds) override;
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 startZone, bool modify) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // The server's random strike: a point in the box, maybe a target under it, the event to every
    // client connection. Nothing on a ghost.
    void StrikeRandomPoint();
    // The server's warning flash: an event carrying only the object. Nothing on a ghost.
    void WarningFlashes();
    // Makes the strike of an event: x and y place it in the box unless there is a target.
    void CreateStrike(RHXf32 x, RHXf32 y, CRenderableObject* target);
    // The milliseconds between the server's strikes (0: none).
    RHXu32 StrikeIntervalMs() const;

    CLightningData* GetLightningData() const { return m_data; }
    const std::vector<std::unique_ptr<LightningStrike>>& GetStrikes() const { return m_strikes; }
    RHXu32 GetAccumulatedMs() const { return m_accumulatedMs; }

    RHXi32 strikesPerMinute = 12;
    RHXf32 strikeWidth = 2.5f;
    RHXf32 chanceToHitTarget = 0.5f;
    RHXf32 strikeRadius = 20.0f;
    RHXf32 boltStartRadius = 20.0f;
    CColorF color{1.0f, 1.0f, 1.0f, 1.0f};
    CColorF fadeColor{0.1f, 0.1f, 1.0f, 1.0f};
    bool useFog = true;

  private:
    void PostToClients(RHXf32 x, RHXf32 y, CRenderableObject* target, bool strike);

    CLightningData* m_data = nullptr;
    RHXu32 m_accumulatedMs = 0;
    // Newest first.
    std::vector<std::unique_ptr<LightningStrike>> m_strikes;
    CSceneTraversalState* m_lastState = nullptr;
    RHXu32 m_lastStateKey = 0;
};
