// A link effect in flight: made from one sub-entry of a link-effect record, it waits for its
// delay, flies a travel shape from a node of the source to a node of the target (straight or on an
// arc) and shows an impact shape, optionally with a light, until the impact animation ends.
#pragma once

#include <memory>

#include "Common/Types.h"
#include "Graphics/Effects/AutoDirectDataTable.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Script/Objects/ObjectRef.h"

class CActorHandler;
class CActorThread;
class CGameObject;
class CTimeCriticalObjectData;
class qlLightObject;

// Made on the client and never ghosted; it joins the client container, scene graph and process
// list as a ghost does, and deletes itself. Stages run on the system tick count (GetRealTimeMs,
// or the clock a test installs), not on the 32 ms game ticks. Main thread only.
class CAutoDirectObject : public CTimeCriticalObject
{
  public:
    enum Stage : RHXi32
    {
        StageWaiting = 0,
        StageFlying = 1,
        StageImpact = 2,
    };
    static constexpr RHXu32 kTypeBit = 0x10000;
    static constexpr RHXu32 kNetFlags = 0x82;
    // In first person every new link effect flies this much faster.
    static constexpr RHXf32 kFirstPersonSpeedFactor = 10.0f;

    CAutoDirectObject();
    ~CAutoDirectObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CAutoDirectObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObject::sClassRecord; }
    static void InitPersistFields();

    // Fills the state from the sub-entry; called before registration.
    void Init(CGameObject* source, CGameObject* target, const CPoint3F* targetPosition,
              const AutoDirectSubEntry& entry, bool impactSwitch);

    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    // Needs the base add and a travel or an impact shape; joins the client container and scene.
    bool OnAdd() override;
    void OnRemove() override;
    void ProcessTick(const CMove* move) override;
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // The system tick clock the stages run on; null restores GetRealTimeMs.
    using TickSource = RHXu32 (*)();
    static void SetTickSource(TickSource source);
    static RHXu32 TickCount();

    Stage GetStage() const { return m_stage; }
    RHXf32 GetSpeed() const { return m_speed; }
    RHXi32 GetRemainingDelay() const { return m_delay; }
    const CPoint3F& GetCurrentPoint() const { return m_current; }
    const CPoint3F& GetTargetPoint() const { return m_targetPoint; }
    const CPoint3F& GetStartPoint() const { return m_start; }
    CActorHandler* GetShapeInstance() const { return m_shape.get(); }
    qlLightObject* GetLight() const { return m_light; }
    RHXu32 GetShapeHash() const { return m_shapeHash; }
    bool GetImpactSwitch() const { return m_impactSwitch; }

  private:
    CPoint3F NodePoint(const CGameObject* object, const char* node) const;
    bool ComputeStartPoint();
    void ComputeTargetPoint();
    // Loads the shape and starts its sequence; false when it does not load.
    bool ShowShape(const char* name);
    void Orient(const CPoint3F& direction, const CPoint3F& at);
    void Waiting(RHXi32 dt);
    void Flying(RHXi32 dt);
    void Impact();
    // Shows the impact shape (and the light); false when the effect is over instead.
    bool StartImpact(bool consultSwitch);
    void DeleteLight();
    void Finish();

    std::unique_ptr<CTimeCriticalObjectData> m_privateData;
    CObjectRef<CGameObject> m_source;
    CObjectRef<CGameObject> m_target;
    CPoint3F m_start{0.0f, 0.0f, 0.0f};
    CPoint3F m_targetPoint{0.0f, 0.0f, 0.0f};
    CPoint3F m_current{0.0f, 0.0f, 0.0f};
    CPoint3F m_previous{0.0f, 0.0f, 0.0f};
    CPoint3F m_direction{0.0f, 1.0f, 0.0f};
    RHXu8 m_launchNode = 0;
    RHXi32 m_delay = 0;
    const char* m_travelShape = nullptr;
    const char* m_impactShape = nullptr;
    const char* m_lightName = nullptr;
    bool m_impactSwitch = true;
    RHXf32 m_speed = 0.0f;
    bool m_arc = false;
    RHXf32 m_arcHeight = 0.0f;
    RHXf32 m_arcRoll = 0.0f;
    RHXf32 m_halfDistance = 0.0f;
    Stage m_stage = StageWaiting;
    RHXu32 m_lastTick = 0;
    std::unique_ptr<CActorHandler> m_shape;
    CActorThread* m_thread = nullptr;
    RHXu32 m_lastAdvance = 0;
    RHXu32 m_shapeHash = 0;
    qlLightObject* m_light = nullptr;
    bool m_finished = false;
};
