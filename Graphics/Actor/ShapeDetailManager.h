// The shape detail-level manager: the per-frame choice of detail levels for the shape and part
// instances that are drawn, with the polygon count and the fallback steps of a polygon budget.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"

class CActorHandler;
class CActorPartInstance;

// One instance's choice in one frame. It belongs to its instance only while the instance points
// at it and it points back.
struct CShapeDetailRecord
{
    static constexpr int kSteps = 4;

    RHXu32 frameKey = 0;
    CActorHandler* shapeInstance = nullptr;
    CActorPartInstance* partInstance = nullptr;
    // Polygons of the chosen level minus those of fallback level k.
    RHXi16 savings[kSteps] = {};
    // The level each fallback step would draw; -1: the instance would not be drawn.
    RHXi16 fallbackLevels[kSteps] = {};
    RHXi32 detail = -1;
    RHXf32 intraDetail = 1.0f;
    // The level of the previous frame's choice; -2 for a new record.
    RHXi32 previousDetail = -2;
    RHXf32 negativeSize = 0.0f;
};

// How the fallback steps walk down the levels: steps held at level 0, repeats of each level, and
// steps held at the last level before the instance is dropped.
struct CShapeDetailFallback
{
    RHXi32 heldAtTop;
    RHXi32 repeats;
    RHXi32 heldAtBottom;
};

// One global instance (gShapeDetailManager), made by the application shell at start-up and
// deleted at shutdown. The scene render calls BeginFrame before its traversal prepares render
// images (when instances are selected) and EndFrame right after it, before they are drawn (when
// instances apply their choice). The budget, the count and the fallback lists serve a budget pass:
// no operation lowers a chosen level. Main thread only.
class CShapeDetailManager
{
  public:
    static constexpr RHXi32 kMinPolygons = 2000;
    static constexpr RHXi32 kMaxPolygons = 20000;
    static constexpr CShapeDetailFallback kFallback = {0, 0, 2};

    CShapeDetailManager() = default;
    // Frees the records; instances still holding one forget it.
    ~CShapeDetailManager();
    CShapeDetailManager(const CShapeDetailManager&) = delete;
    CShapeDetailManager& operator=(const CShapeDetailManager&) = delete;

    // A new frame key; the budget from $Config::TS::autoDetail (1.0 when unset or without a
    // console): trunc((20000 - 2000) x autoDetail + 2000).
    void BeginFrame();
    // Records not filled this frame go back to the free records. The budget, at least 1.
    RHXi32 EndFrame();

    // Chooses the level for size x scale; an instance too small to draw (negative level) changes
    // nothing here.
    void SelectDetail(CActorHandler* instance, RHXf32 size, RHXf32 scale);
    // The same for a part instance, over the part's detail table.
    void SelectPartDetail(CActorPartInstance* instance, RHXf32 size, RHXf32 scale);
    // Sets the instance's current detail and intra-detail from its record; false (nothing
    // changed) when it has none.
    bool ApplyDetail(CActorHandler* instance);
    bool ApplyPartDetail(CActorPartInstance* instance);

    RHXu32 GetFrameKey() const { return m_frameKey; }
    RHXi32 GetBudget() const { return m_budget; }
    bool IsInFrame() const { return m_inFrame; }
    RHXi32 GetPolygonCount() const { return m_polygonCount; }
    RHXi32 GetStepSaving(int step) const { return m_stepSavings[step]; }
    RHXu32 GetRecordsInUse() const { return m_records.Count(); }
    RHXu32 GetFreeRecords() const { return m_freeRecords.Count(); }
    // The instance's record when it belongs to it, else null.
    static const CShapeDetailRecord* RecordOf(const CActorHandler* instance);
    static const CShapeDetailRecord* RecordOf(const CActorPartInstance* instance);

  private:
    // The instance's own record (its previous detail moved on), or a record taken for it.
    CShapeDetailRecord* RecordFor(CShapeDetailRecord* current, bool belongs);

    RHXu32 m_frameKey = 0;
    RHXi32 m_budget = 0;
    bool m_inFrame = false;
    RHXi32 m_polygonCount = 0;
    RHXi32 m_stepSavings[CShapeDetailRecord::kSteps] = {};
    CDynamicArray<CShapeDetailRecord*> m_records;
    CDynamicArray<CShapeDetailRecord*> m_freeRecords;
};

// Null before start-up and after shutdown.
extern CShapeDetailManager* gShapeDetailManager;

// The detail of a shape instance seen from distance (at least 1 cm) at the scale: its radius
// projected to pixels, chosen through the detail manager when there is one, else directly.
// Returns the instance's current detail afterwards (-1: too small to draw).
RHXi32 SelectShapeDetail(CActorHandler* instance, RHXf32 distance, RHXf32 scale);
// Before drawing: the choice of this frame's record, when the manager holds one for the instance.
void ApplyShapeDetail(CActorHandler* instance);
