// Tests of the local object grid: its geometry, insertion across cells, and switching cells on and
// off with shared live objects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GamePlay/Common/LocalObjectDB.h"
#include "Graphics/Actor/StaticActor.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Script/Objects/ObjectBase.h"

namespace
{
// An unregistered world object with a given type mask and world box.
class BoxObject : public CRenderableObject
{
  public:
    BoxObject(RHXu32 mask, const CBox3F& box)
    {
        m_typeMask = mask;
        SetObjectBox(box);
        ResetWorldBox();
    }
};

// A grid entry whose live objects are plain records, so creation and destruction can be counted.
struct Lives
{
    int created = 0;
    int destroyed = 0;
    std::vector<std::unique_ptr<CRenderableObject>> objects;
};

class CountingEntry : public CLocalObjectPropertyData
{
  public:
    explicit CountingEntry(Lives* lives) : m_lives(lives) {}
    ~CountingEntry() override { Release(); }
    void Capture(CRenderableObject*) override {}
    CObjectBase* CreateObject() override
    {
        ++m_lives->created;
        m_lives->objects.push_back(std::make_unique<CRenderableObject>());
        return m_lives->objects.back().get();
    }
    void DestroyObject(CObjectBase*) override { ++m_lives->destroyed; }

  private:
    Lives* m_lives;
};

CBox3F Box(float x0, float y0, float x1, float y1)
{
    return CBox3F{{x0, y0, 0.0f}, {x1, y1, 10.0f}};
}

// The ambient grid's cell edge.
constexpr RHXi32 kEdge = 22;
} // namespace

TEST(LocalObjectDBTest, setupRoundsTheRectangleUpToWholeCells)
{
    CLocalObjectDB grid;
    grid.Setup({10, 20, 100, 44}, kEdge);
    EXPECT_EQ(grid.Columns(), 5);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.GetRect().width, 110);
    EXPECT_EQ(grid.GetRect().height, 44);
    EXPECT_EQ(grid.CellCount(), 10);

    grid.Setup({0, 0, 5, 5}, kEdge); // narrower than a cell: still one
    EXPECT_EQ(grid.Columns(), 1);
    EXPECT_EQ(grid.Rows(), 1);

    grid.Setup({0, 0, 0, 50}, kEdge);
    EXPECT_EQ(grid.CellCount(), 0);
    EXPECT_EQ(grid.CellAt(0, 0), -1);
}

TEST(LocalObjectDBTest, cellLookupAndContainment)
{
    CLocalObjectDB grid;
    grid.Setup({10, 20, 100, 44}, kEdge);
    struct Case
    {
        RHXi32 x, y, cell;
    } cases[] = {
        {10, 20, 0},  {10 + 22, 20, 1}, {10 + 21, 20 + 21, 0}, {10 + 109, 20 + 43, 9}, {10 + 110, 20, -1},
        {9, 20, -1},  {10, 19, -1},     {10, 20 + 44, -1},     {10 + 44, 20 + 22, 7},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(grid.CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
        if (c.cell >= 0)
        {
            EXPECT_TRUE(grid.CellContains(c.cell, c.x, c.y));
        }
    }
    EXPECT_FALSE(grid.CellContains(1, 10, 20));
    EXPECT_FALSE(grid.CellContains(-1, 10, 20));
    EXPECT_FALSE(grid.CellContains(10, 10, 20));
}

TEST(LocalObjectDBTest, neighboursFollowTheIndexRuleAndCurrentCellIsTheFifth)
{
    CLocalObjectDB grid;
    grid.Setup({0, 0, 110, 66}, kEdge); // 5 x 3
    grid.SetCurrentCell(6);
    const RHXi32 expected[9] = {10, 11, 12, 5, 6, 7, 0, 1, 2};
    for (RHXi32 d = 0; d < 9; ++d)
        EXPECT_EQ(grid.Around(d), expected[d]) << d;
    EXPECT_EQ(grid.CurrentCell(), 6);

    // Column 0: the row wraps (no column test); out of range gives -1.
    grid.SetCurrentCell(0);
    const RHXi32 corner[9] = {4, 5, 6, -1, 0, 1, -1, -1, -1};
    for (RHXi32 d = 0; d < 9; ++d)
        EXPECT_EQ(grid.Around(d), corner[d]) << d;
    EXPECT_EQ(grid.NeighbourCell(6, 9), -1);
    grid.SetCurrentCell(-1);
    EXPECT_EQ(grid.CurrentCell(), -1);

    grid.Reset();
    EXPECT_EQ(grid.CellCount(), 0);
    EXPECT_EQ(grid.Columns(), 0);
    EXPECT_EQ(grid.CellSize(), 0);
    for (RHXi32 d = 0; d < 9; ++d)
        EXPECT_EQ(grid.Around(d), -1);
}

TEST(LocalObjectDBTest, insertAcrossFourCellsLinksOneEntryPerCell)
{
    CLocalObjectDB grid;
    grid.Setup({0, 0, 110, 66}, kEdge);
    // Corners (15.6, 10) and (30, 25) land, after +0.5 and truncation, in cells 0 and 6.
    BoxObject emitter(0, Box(15.6f, 10.0f, 30.0f, 25.0f));
    EXPECT_EQ(grid.Insert(&emitter), 4u);
    const RHXi32 covered[4] = {0, 1, 5, 6};
    CLocalObjectPropertyData* previous = nullptr;
    for (RHXi32 index : covered)
    {
        CLocalObjectCell* cell = grid.Cell(index);
        ASSERT_EQ(cell->EntryCount(), 1u) << index;
        CLocalObjectPropertyData* entry = cell->Entry(0);
        EXPECT_NE(dynamic_cast<CAmbientAudioExPropertyData*>(entry), nullptr);
        EXPECT_EQ(entry->PreviousLinked(), previous);
        if (previous)
        {
            EXPECT_EQ(previous->NextLinked(), entry);
        }
        previous = entry;
    }
    EXPECT_EQ(previous->NextLinked(), nullptr);
    for (RHXi32 index : {2, 3, 4, 7, 8, 9, 10})
        EXPECT_EQ(grid.Cell(index)->EntryCount(), 0u) << index;

    // A corner 0.5 short of the edge rounds into the next cell (21.5 + 0.5 = 22: cell 1).
    BoxObject rounding(0, Box(21.5f, 0.0f, 21.5f, 0.0f));
    EXPECT_EQ(grid.Insert(&rounding), 1u);
    EXPECT_EQ(grid.Cell(1)->EntryCount(), 2u);
}

TEST(LocalObjectDBTest, insertRefusesObjectsOutsideOrOfOtherKinds)
{
    CLocalObjectDB grid;
    grid.Setup({0, 0, 110, 66}, kEdge);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        RHXu32 mask;
        CBox3F box;
    } cases[] = {
        {"upper corner outside", 0, Box(5, 5, 200, 20)},
        {"lower corner outside", 0, Box(-3, 5, 20, 20)},
        {"not finite", 0, Box(nan, 5, 20, 20)},
        {"infinite", 0, Box(5, 5, inf, 20)},
        {"far beyond the int range", 0, Box(-1e20f, 5, 20, 20)},
        // The static-actor bit on an object that is not a CStaticActor.
        {"fake static actor", TypeMasks::StaticObject | TypeMasks::StaticTSObject, Box(5, 5, 20, 20)},
        {"another kind", TypeMasks::PlayerObject, Box(5, 5, 20, 20)},
    };
    for (const Case& c : cases)
    {
        BoxObject object(c.mask, c.box);
        EXPECT_EQ(grid.Insert(&object), 0u) << c.what;
    }
    for (RHXi32 i = 0; i < grid.CellCount(); ++i)
        EXPECT_EQ(grid.Cell(i)->EntryCount(), 0u);
    EXPECT_EQ(grid.Insert(nullptr), 0u);

    CLocalObjectDB empty;
    BoxObject inside(0, Box(1, 1, 2, 2));
    EXPECT_EQ(empty.Insert(&inside), 0u);
    EXPECT_FALSE(IsStaticActorObject(&inside));
}

namespace
{
// Two cells holding linked entries of one object, as an insertion over both would make.
struct TwoCells
{
    Lives lives;
    CLocalObjectCell left, right;
    CLocalObjectPropertyData* leftEntry;
    CLocalObjectPropertyData* rightEntry;

    TwoCells()
    {
        auto a = std::make_unique<CountingEntry>(&lives);
        auto b = std::make_unique<CountingEntry>(&lives);
        b->LinkAfter(a.get());
        leftEntry = a.get();
        rightEntry = b.get();
        left.Append(std::move(a));
        right.Append(std::move(b));
    }
};
} // namespace

TEST(LocalObjectCellTest, activationSharesOneLiveObjectAndDeactivationReleasesItOnce)
{
    TwoCells cells;
    cells.left.Activate();
    cells.right.Activate();
    EXPECT_TRUE(cells.left.IsActive());
    EXPECT_EQ(cells.lives.created, 1);
    EXPECT_EQ(cells.leftEntry->GetObject(), cells.rightEntry->GetObject());
    EXPECT_EQ(cells.leftEntry->HolderCount(), 2);

    cells.left.Activate(); // already on: nothing
    EXPECT_EQ(cells.leftEntry->HolderCount(), 2);

    cells.left.Deactivate();
    EXPECT_FALSE(cells.left.IsActive());
    EXPECT_EQ(cells.lives.destroyed, 0);
    EXPECT_EQ(cells.leftEntry->GetObject(), nullptr);
    EXPECT_EQ(cells.rightEntry->HolderCount(), 1);

    cells.right.Deactivate();
    EXPECT_EQ(cells.lives.destroyed, 1);
    EXPECT_EQ(cells.rightEntry->HolderCount(), 0);

    // Released twice: nothing more is destroyed and the count stays at 0.
    cells.rightEntry->Release();
    cells.right.Deactivate();
    EXPECT_EQ(cells.lives.destroyed, 1);
    EXPECT_EQ(cells.rightEntry->HolderCount(), 0);

    // On again after everything went: a new object.
    cells.right.Activate();
    EXPECT_EQ(cells.lives.created, 2);
}

TEST(LocalObjectCellTest, pendingReleaseIsRetakenAndClearedOnActivation)
{
    TwoCells cells;
    cells.left.Activate();
    cells.left.SetPendingRelease(500);
    cells.leftEntry->Release(); // the pending release let the object go early
    EXPECT_EQ(cells.lives.destroyed, 1);

    cells.left.Activate();
    EXPECT_EQ(cells.left.PendingRelease(), 0u);
    EXPECT_TRUE(cells.left.IsActive());
    EXPECT_EQ(cells.lives.created, 2);
    EXPECT_NE(cells.leftEntry->GetObject(), nullptr);

    cells.left.SetPendingRelease(900);
    cells.left.Deactivate();
    EXPECT_EQ(cells.left.PendingRelease(), 0u);
    EXPECT_EQ(cells.lives.destroyed, 2);
}

TEST(LocalObjectCellTest, clearingReleasesObjectsHeldAcrossCells)
{
    auto cells = std::make_unique<TwoCells>();
    Lives* lives = &cells->lives;
    cells->left.Activate();
    cells->right.Activate();
    cells->left.Clear();
    EXPECT_EQ(cells->left.EntryCount(), 0u);
    EXPECT_EQ(cells->rightEntry->PreviousLinked(), nullptr); // the deleted entry left the chain
    EXPECT_EQ(lives->destroyed, 0);
    cells->right.Clear();
    EXPECT_EQ(lives->destroyed, 1);
}

namespace
{
// Stand-ins for the audio manager's emitter calls.
std::vector<std::string> gPlayed;
int gStopped = 0;
std::vector<std::unique_ptr<CRenderableObject>> gEmitters;
} // namespace

TEST(LocalObjectDBTest, ambientEntriesGoThroughTheAudioCallsAndTheAudioResetSparesStaticActors)
{
    CAmbientAudioCalls calls;
    calls.profileNameOf = [](CRenderableObject*) -> const char* { return "BirdSong"; };
    calls.createEmitter = [](const char* name) -> CObjectBase* {
        gPlayed.push_back(name);
        gEmitters.push_back(std::make_unique<CRenderableObject>());
        return gEmitters.back().get();
    };
    calls.destroyEmitter = [](CObjectBase*) { ++gStopped; };
    const CAmbientAudioCalls saved = CAmbientAudioExPropertyData::AudioCalls();
    CAmbientAudioExPropertyData::SetAudioCalls(calls);

    CLocalObjectDB& audio = CLocalObjectDB::AudioInstance();
    CLocalObjectDB& actors = CLocalObjectDB::StaticActorInstance();
    ASSERT_NE(&audio, &actors);
    audio.Setup({0, 0, 44, 22}, kEdge);
    actors.Setup({0, 0, 66, 66}, 33);
    BoxObject emitter(0, Box(10, 5, 30, 10));
    EXPECT_EQ(audio.Insert(&emitter), 2u);
    // A real static actor (its box of no size at (40, 40)) goes into cell 3 of the actors' grid.
    CStaticActor actor;
    CMatrixF at;
    at.Identity();
    at.SetColumn(3, {40, 40, 0});
    actor.ApplyTransform(at);
    EXPECT_TRUE(IsStaticActorObject(&actor));
    EXPECT_EQ(actors.Insert(&actor), 1u);
    ASSERT_EQ(actors.Cell(3)->EntryCount(), 1u);
    EXPECT_NE(dynamic_cast<CStaticActorPropertyData*>(actors.Cell(3)->Entry(0)), nullptr);
    audio.Cell(0)->Activate();
    audio.Cell(1)->Activate();
    ASSERT_EQ(gPlayed.size(), 1u);
    EXPECT_EQ(gPlayed[0], "BirdSong");

    // The audio side's reset stops the emitter and empties its grid only.
    audio.Reset();
    EXPECT_EQ(gStopped, 1);
    EXPECT_EQ(audio.CellCount(), 0);
    EXPECT_EQ(actors.CellCount(), 4);
    EXPECT_EQ(actors.CellSize(), 33);
    EXPECT_EQ(actors.Cell(3)->EntryCount(), 1u);

    actors.Reset();
    CAmbientAudioExPropertyData::SetAudioCalls(saved);
    gEmitters.clear();
}

TEST(LocalObjectDBTest, ambientEntriesWithoutTheAudioManagerCreateNothing)
{
    CLocalObjectDB grid;
    grid.Setup({0, 0, 22, 22}, kEdge);
    BoxObject emitter(0, Box(1, 1, 2, 2));
    ASSERT_EQ(grid.Insert(&emitter), 1u);
    grid.Cell(0)->Activate();
    EXPECT_EQ(grid.Cell(0)->Entry(0)->GetObject(), nullptr);
    EXPECT_EQ(grid.Cell(0)->Entry(0)->HolderCount(), 0);
}
