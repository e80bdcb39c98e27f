// The local object grid: square cells over a rectangle of the world, each listing entries of the
// objects whose world box touches it, so that only the objects near the player are live.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "GamePlay/Common/LocalObjectCell.h"

class CRenderableObject;

class CLocalObjectDB
{
  public:
    // The grid's rectangle in world units; width and height are whole cells.
    struct Rect
    {
        RHXi32 x = 0, y = 0, width = 0, height = 0;
    };
    static constexpr RHXi32 kAroundCount = 9;
    static constexpr RHXi32 kCurrentSlot = 4;

    // Two grids: the ambient sound's, which every world step resets, and the static actors', which
    // that reset leaves alone. No placement of static actors into a grid exists yet, so the
    // static-actor grid stays empty until one does.
    static CLocalObjectDB& AudioInstance();
    static CLocalObjectDB& StaticActorInstance();

    CLocalObjectDB();
    CLocalObjectDB(const CLocalObjectDB&) = delete;
    CLocalObjectDB& operator=(const CLocalObjectDB&) = delete;

    // Destroys all cells (their objects released); rect, cell size, columns and rows 0; the nine
    // indices -1.
    void Reset();
    // Resets, then lays empty cells of the given edge over the rectangle: columns are width / edge,
    // one more for a remainder, and the width becomes columns x edge (rows and height likewise), so
    // a rectangle narrower than one cell still gets one. A width, height or edge of 0 or less
    // leaves the grid empty.
    void Setup(const Rect& rect, RHXi32 cellSize);

    // -1 when (x, y) lies outside the rectangle; else the row-major index of its cell.
    RHXi32 CellAt(RHXi32 x, RHXi32 y) const;
    // Whether (x, y) lies in the cell of the index (false for an index out of range).
    bool CellContains(RHXi32 index, RHXi32 x, RHXi32 y) const;
    // The neighbour of cell i in direction 0..8 (4 is i itself, 0..2 the row above by index, 6..8
    // the row below); -1 for another direction or an index out of range. Rows wrap: the column is
    // not tested.
    RHXi32 NeighbourCell(RHXi32 index, RHXi32 direction) const;
    // Stores the cell and its eight neighbours in the around indices.
    void SetCurrentCell(RHXi32 index);
    RHXi32 CurrentCell() const { return m_around[kCurrentSlot]; }
    RHXi32 Around(RHXi32 slot) const { return slot >= 0 && slot < kAroundCount ? m_around[slot] : -1; }

    // Adds one entry of the object's kind to every cell its world box covers, each linked to the
    // object's entry in the previous cell. A static actor (its type mask says so) must really be
    // a CStaticActor; an object with no type bits is an ambient-sound emitter; anything else, a
    // box with a corner outside the grid, or a box that is not finite is not inserted. Returns the
    // number of entries added.
    RHXu32 Insert(CRenderableObject* object);

    const Rect& GetRect() const { return m_rect; }
    RHXi32 CellSize() const { return m_cellSize; }
    RHXi32 Columns() const { return m_columns; }
    RHXi32 Rows() const { return m_rows; }
    RHXi32 CellCount() const { return static_cast<RHXi32>(m_cells.size()); }
    // Null for an index out of range.
    CLocalObjectCell* Cell(RHXi32 index);

  private:
    Rect m_rect;
    RHXi32 m_cellSize = 0;
    RHXi32 m_columns = 0;
    RHXi32 m_rows = 0;
    std::vector<CLocalObjectCell> m_cells;
    RHXi32 m_around[kAroundCount];
};

// Whether the object is a CStaticActor (or of a kind derived from it).
bool IsStaticActorObject(const CRenderableObject* object);
