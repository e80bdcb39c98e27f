// The local object grid: its geometry, its two instances and the insertion of objects.
#include "GamePlay/Common/LocalObjectDB.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

#include "Graphics/Actor/StaticActor.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"

CLocalObjectDB& CLocalObjectDB::AudioInstance()
{
    static CLocalObjectDB instance;
    return instance;
}

CLocalObjectDB& CLocalObjectDB::StaticActorInstance()
{
    static CLocalObjectDB instance;
    return instance;
}

CLocalObjectDB::CLocalObjectDB()
{
    for (RHXi32& index : m_around)
        index = -1;
}

void CLocalObjectDB::Reset()
{
    // Clear every cell first: an object's entries in later cells share its holder count.
    for (CLocalObjectCell& cell : m_cells)
        cell.Clear();
    m_cells.clear();
    m_rect = Rect{};
    m_cellSize = m_columns = m_rows = 0;
    for (RHXi32& index : m_around)
        index = -1;
}

void CLocalObjectDB::Setup(const Rect& rect, RHXi32 cellSize)
{
    Reset();
    if (cellSize <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    m_rect = rect;
    m_cellSize = cellSize;
    m_columns = rect.width / cellSize + (rect.width % cellSize != 0 ? 1 : 0);
    m_rows = rect.height / cellSize + (rect.height % cellSize != 0 ? 1 : 0);
    // Whole cells; computed in 64 bits so a rectangle near the int range cannot overflow.
    m_rect.width = static_cast<RHXi32>(std::min<RHXi64>(static_cast<RHXi64>(m_columns) * cellSize, INT32_MAX));
    m_rect.height = static_cast<RHXi32>(std::min<RHXi64>(static_cast<RHXi64>(m_rows) * cellSize, INT32_MAX));
    m_cells.resize(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows));
}

RHXi32 CLocalObjectDB::CellAt(RHXi32 x, RHXi32 y) const
{
    if (m_cellSize <= 0)
        return -1;
    RHXi64 dx = static_cast<RHXi64>(x) - m_rect.x;
    RHXi64 dy = static_cast<RHXi64>(y) - m_rect.y;
    if (dx < 0 || dx >= m_rect.width || dy < 0 || dy >= m_rect.height)
        return -1;
    return static_cast<RHXi32>(dy / m_cellSize * m_columns + dx / m_cellSize);
}

bool CLocalObjectDB::CellContains(RHXi32 index, RHXi32 x, RHXi32 y) const
{
    if (index < 0 || index >= CellCount())
        return false;
    RHXi64 left = m_rect.x + static_cast<RHXi64>(index % m_columns) * m_cellSize;
    RHXi64 top = m_rect.y + static_cast<RHXi64>(index / m_columns) * m_cellSize;
    return x >= left && x < left + m_cellSize && y >= top && y < top + m_cellSize;
}

RHXi32 CLocalObjectDB::NeighbourCell(RHXi32 index, RHXi32 direction) const
{
    static constexpr RHXi32 kRowStep[kAroundCount] = {1, 1, 1, 0, 0, 0, -1, -1, -1};
    static constexpr RHXi32 kColumnStep[kAroundCount] = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
    if (direction < 0 || direction >= kAroundCount)
        return -1;
    RHXi64 result = static_cast<RHXi64>(index) + static_cast<RHXi64>(kRowStep[direction]) * m_columns +
                    kColumnStep[direction];
    if (result < 0 || result >= CellCount())
        return -1;
    return static_cast<RHXi32>(result);
}

void CLocalObjectDB::SetCurrentCell(RHXi32 index)
{
    for (RHXi32 d = 0; d < kAroundCount; ++d)
        m_around[d] = NeighbourCell(index, d);
}

CLocalObjectCell* CLocalObjectDB::Cell(RHXi32 index)
{
    if (index < 0 || index >= CellCount())
        return nullptr;
    return &m_cells[static_cast<size_t>(index)];
}

namespace
{
// A corner coordinate plus 0.5, truncated; false when it is not finite or leaves the int range.
bool CornerCoordinate(RHXf32 value, RHXi32* out)
{
    double shifted = static_cast<double>(value) + 0.5;
    if (!std::isfinite(shifted) || shifted <= static_cast<double>(INT32_MIN) - 1.0 ||
        shifted >= static_cast<double>(INT32_MAX) + 1.0)
        return false;
    *out = static_cast<RHXi32>(shifted);
    return true;
}
} // namespace

bool IsStaticActorObject(const CRenderableObject* object)
{
    return dynamic_cast<const CStaticActor*>(object) != nullptr;
}

RHXu32 CLocalObjectDB::Insert(CRenderableObject* object)
{
    if (!object)
        return 0;
    RHXu32 mask = object->GetTypeMask();
    bool staticActor = (mask & TypeMasks::StaticTSObject) != 0;
    if (staticActor && !IsStaticActorObject(object))
        return 0;
    if (!staticActor && mask != 0)
        return 0;

    const CBox3F& box = object->GetWorldBox();
    RHXi32 lowX, lowY, highX, highY;
    if (!CornerCoordinate(box.min.x, &lowX) || !CornerCoordinate(box.min.y, &lowY) ||
        !CornerCoordinate(box.max.x, &highX) || !CornerCoordinate(box.max.y, &highY))
        return 0;
    RHXi32 low = CellAt(lowX, lowY);
    RHXi32 high = CellAt(highX, highY);
    if (low < 0 || high < 0)
        return 0;

    RHXi32 firstColumn = low % m_columns, lastColumn = high % m_columns;
    RHXi32 firstRow = low / m_columns, lastRow = high / m_columns;
    RHXu32 added = 0;
    CLocalObjectPropertyData* previous = nullptr;
    for (RHXi32 row = firstRow; row <= lastRow; ++row)
    {
        for (RHXi32 column = firstColumn; column <= lastColumn; ++column)
        {
            std::unique_ptr<CLocalObjectPropertyData> entry;
            if (staticActor)
                entry = std::make_unique<CStaticActorPropertyData>();
            else
                entry = std::make_unique<CAmbientAudioExPropertyData>();
            entry->Capture(object);
            entry->LinkAfter(previous);
            previous = entry.get();
            m_cells[static_cast<size_t>(row * m_columns + column)].Append(std::move(entry));
            ++added;
        }
    }
    return added;
}
