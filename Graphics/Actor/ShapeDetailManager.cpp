// The shape detail-level manager: frames, records, the level choice with its polygon count and
// fallback steps, and applying the choice when an instance is drawn.
#include "Graphics/Actor/ShapeDetailManager.h"

#include <algorithm>
#include <vector>

#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorPartInstance.h"
#include "Graphics/GrafX/GSurface.h"
#include "Script/Console/Console.h"

CShapeDetailManager* gShapeDetailManager = nullptr;

namespace
{
constexpr const char* kAutoDetailVariable = "$Config::TS::autoDetail";
constexpr RHXf32 kDefaultAutoDetail = 1.0f;

RHXi32 LevelPolygons(const std::vector<CActorGeometry::Detail>& details, RHXi32 level)
{
    return level >= 0 && std::size_t(level) < details.size() ? RHXi32(details[std::size_t(level)].polygonCount) : 0;
}

// The fallback list of a record chosen at level detail of the table, and the step totals.
RHXi32 FillFallbacks(CShapeDetailRecord* record, RHXi32 detail, const std::vector<CActorGeometry::Detail>& details,
                     RHXi32* stepSavings)
{
    const CShapeDetailFallback& config = CShapeDetailManager::kFallback;
    const RHXi32 last = RHXi32(details.size()) - 1;
    const RHXi32 c = LevelPolygons(details, detail);
    RHXi32 i = detail;
    RHXi32 heldAtTop = 0, repeats = 0, heldAtBottom = 0;
    for (int k = 0; k < CShapeDetailRecord::kSteps; ++k)
    {
        bool held = false;
        if (i == 0 && heldAtTop < config.heldAtTop)
        {
            ++heldAtTop;
            held = true;
        }
        if (i == last && heldAtBottom < config.heldAtBottom)
        {
            ++heldAtBottom;
            held = true;
        }
        if (repeats < config.repeats)
            ++repeats;
        else
        {
            repeats = 0;
            if (!held)
                i = i == last ? -1 : i + 1;
        }
        record->fallbackLevels[k] = RHXi16(i);
        record->savings[k] = RHXi16(c - LevelPolygons(details, i));
        stepSavings[k] += record->savings[k];
        if (i == -1)
        {
            for (int rest = k + 1; rest < CShapeDetailRecord::kSteps; ++rest)
            {
                record->fallbackLevels[rest] = -1;
                record->savings[rest] = RHXi16(c);
                stepSavings[rest] += c;
            }
            break;
        }
    }
    return c;
}
} // namespace

CShapeDetailManager::~CShapeDetailManager()
{
    for (CShapeDetailRecord* record : m_records)
    {
        if (record->shapeInstance && record->shapeInstance->GetDetailRecord() == record)
            record->shapeInstance->SetDetailRecord(nullptr);
        if (record->partInstance && record->partInstance->GetDetailRecord() == record)
            record->partInstance->SetDetailRecord(nullptr);
        delete record;
    }
    for (CShapeDetailRecord* record : m_freeRecords)
        delete record;
}

void CShapeDetailManager::BeginFrame()
{
    ++m_frameKey;
    m_inFrame = true;
    m_polygonCount = 0;
    for (RHXi32& total : m_stepSavings)
        total = 0;
    const RHXf32 autoDetail =
        Con::isActive() ? Con::getFloatVariable(kAutoDetailVariable, kDefaultAutoDetail) : kDefaultAutoDetail;
    m_budget = RHXi32(RHXf32(kMaxPolygons - kMinPolygons) * autoDetail + RHXf32(kMinPolygons));
}

RHXi32 CShapeDetailManager::EndFrame()
{
    m_inFrame = false;
    for (RHXu32 i = m_records.Count(); i-- > 0;)
    {
        CShapeDetailRecord* record = m_records[i];
        if (record->frameKey == m_frameKey)
            continue;
        record->shapeInstance = nullptr;
        record->partInstance = nullptr;
        m_freeRecords.PushBack(record);
        m_records.Erase(i);
    }
    return m_budget < 1 ? 1 : m_budget;
}

CShapeDetailRecord* CShapeDetailManager::RecordFor(CShapeDetailRecord* current, bool belongs)
{
    if (belongs)
    {
        current->previousDetail = current->detail;
        return current;
    }
    CShapeDetailRecord* record;
    if (!m_freeRecords.Empty())
    {
        record = m_freeRecords[m_freeRecords.Count() - 1];
        m_freeRecords.PopBack();
    }
    else
        record = new CShapeDetailRecord;
    m_records.PushBack(record);
    record->previousDetail = -2;
    return record;
}

void CShapeDetailManager::SelectDetail(CActorHandler* instance, RHXf32 size, RHXf32 scale)
{
    const RHXf32 s = size * scale;
    const RHXi32 detail = instance->SelectDetailBySize(s);
    if (detail < 0)
        return;
    CShapeDetailRecord* current = instance->GetDetailRecord();
    CShapeDetailRecord* record = RecordFor(current, current && current->shapeInstance == instance);
    instance->SetDetailRecord(record);
    record->shapeInstance = instance;
    record->partInstance = nullptr;
    record->frameKey = m_frameKey;
    record->detail = detail;
    record->negativeSize = -s;
    record->intraDetail = instance->GetCurrentIntraDetail();
    m_polygonCount += FillFallbacks(record, detail, instance->GetShape()->Details(), m_stepSavings);
}

void CShapeDetailManager::SelectPartDetail(CActorPartInstance* instance, RHXf32 size, RHXf32 scale)
{
    const RHXf32 s = size * scale;
    const RHXi32 detail = instance->SelectDetailBySize(s);
    if (detail < 0)
        return;
    CShapeDetailRecord* current = instance->GetDetailRecord();
    CShapeDetailRecord* record = RecordFor(current, current && current->partInstance == instance);
    instance->SetDetailRecord(record);
    record->shapeInstance = nullptr;
    record->partInstance = instance;
    record->frameKey = m_frameKey;
    record->detail = instance->GetCurrentDetail();
    record->negativeSize = -s;
    record->intraDetail = instance->GetCurrentIntraDetail();
    m_polygonCount += FillFallbacks(record, detail, instance->GetDetails(), m_stepSavings);
}

bool CShapeDetailManager::ApplyDetail(CActorHandler* instance)
{
    const CShapeDetailRecord* record = RecordOf(instance);
    if (!record)
        return false;
    instance->SetCurrentDetail(record->detail, record->intraDetail);
    return true;
}

bool CShapeDetailManager::ApplyPartDetail(CActorPartInstance* instance)
{
    const CShapeDetailRecord* record = RecordOf(instance);
    if (!record)
        return false;
    instance->SetCurrentDetail(record->detail, record->intraDetail);
    return true;
}

const CShapeDetailRecord* CShapeDetailManager::RecordOf(const CActorHandler* instance)
{
    const CShapeDetailRecord* record = instance ? instance->GetDetailRecord() : nullptr;
    return record && record->shapeInstance == instance ? record : nullptr;
}

const CShapeDetailRecord* CShapeDetailManager::RecordOf(const CActorPartInstance* instance)
{
    const CShapeDetailRecord* record = instance ? instance->GetDetailRecord() : nullptr;
    return record && record->partInstance == instance ? record : nullptr;
}

RHXi32 SelectShapeDetail(CActorHandler* instance, RHXf32 distance, RHXf32 scale)
{
    constexpr RHXf32 kNearestDetailDistance = 0.01f;
    if (!instance || !instance->GetShape())
        return -1;
    const RHXf32 size = GSurface::projectRadius(std::max(distance, kNearestDetailDistance),
                                                instance->GetShape()->GetRadius());
    if (gShapeDetailManager)
        gShapeDetailManager->SelectDetail(instance, size, scale);
    else
        instance->SelectDetailBySize(size * scale);
    return instance->GetCurrentDetail();
}

void ApplyShapeDetail(CActorHandler* instance)
{
    if (gShapeDetailManager && instance)
        gShapeDetailManager->ApplyDetail(instance);
}
