// CPathManager: a table of paths, each a list of points with one travel time per segment, and the
// position on a path after a given time. Two tables live from start-up to shutdown: the mission
// table (filled from the mission's CPath groups) and the network table (the connection's start
// block).
#pragma once

#include <memory>
#include <vector>

#include "Common/Types.h"
#include "Math/Point.h"

class CStream;

// One path: the id of the CPath that registered it, its type, its total time and its points with
// the time from each point to the next. Records are owned by their table.
struct CPathRecord
{
    RHXu32 id = 0;
    RHXu32 type = 0;
    RHXu32 totalTime = 0;
    std::vector<CPoint3F> points;
    std::vector<RHXu32> segmentTimes;
};

// Main thread only.
class CPathManager
{
  public:
    // The path types: one-way or looping, straight segments or a Catmull-Rom spline.
    enum PathType : RHXu32
    {
        OneWayLinear = 0,
        OneWaySpline = 1,
        LoopingLinear = 2,
        LoopingSpline = 3,
    };
    enum Kind : RHXu32
    {
        NetworkTable = 0,
        MissionTable = 1,
    };
    // Each record in the start block takes at least its two counts.
    static constexpr RHXu32 kRecordHeaderBytes = 8;
    // Each point takes three floats and its segment time.
    static constexpr RHXu32 kPointBytes = 16;

    explicit CPathManager(Kind kind) : m_kind(kind) {}

    // Appends an empty record; its index (the new count minus one).
    RHXi32 AddPath(RHXu32 id, RHXu32 type);
    // Copies both lists into the record (points.size() == times.size()) and recomputes its total
    // time: the sum of the first n - 1 segment times one-way, of all n looping. Nothing for an
    // index the table does not hold.
    void SetPathData(RHXi32 index, const std::vector<CPoint3F>& points, const std::vector<RHXu32>& times);
    // The first record with that id, from index 0 up; -1 when none has it.
    RHXi32 FindPath(RHXu32 id) const;
    RHXu32 GetPathType(RHXi32 index) const;
    RHXu32 GetTotalTime(RHXi32 index) const;
    // The point on the path after time ms (out unchanged for a type outside 0..3, with the warning
    // "Error! Unknown path type."). False, out unchanged, for an index with no points.
    bool GetPosition(RHXi32 index, RHXu32 time, CPoint3F& out) const;
    // An index the table holds whose record has at least one point.
    bool IsValidPath(RHXi32 index) const;
    RHXu32 GetPointCount(RHXi32 index) const;
    // The sum of the first k segment times (k cut to the point count).
    RHXu32 SumSegmentTimes(RHXi32 index, RHXu32 k) const;
    // The smallest b with value < 2^b (1 for 0).
    RHXu32 GetTotalTimeBits(RHXi32 index) const;
    RHXu32 GetPointCountBits(RHXi32 index) const;
    static RHXu32 BitsFor(RHXu32 value);
    // The point and segment time of marker index k; an index past the end wraps to 0, or on a
    // one-way linear path bounces back along the path. False for an index with no points.
    bool GetMarker(RHXi32 index, RHXu32& k, CPoint3F& point, RHXu32& time) const;

    // The start block: u32 path count, then per path the total time, the point count and per point
    // x, y, z (f32) and its segment time (u32), every value raw little-endian. True when the
    // stream's status is StreamOk afterwards.
    bool WriteStartBlock(CStream& stream) const;
    // Deletes every record, then reads the block. A count larger than the bytes left can hold sets
    // the stream's error, and the table keeps what it held before. A total time above the sum of
    // the segment times is taken as it stands (GetPosition clamps the segment walk). The ids and
    // types of the records read are 0 (one-way linear).
    bool ReadStartBlock(CStream& stream);

    // Gives a record its id and type (nothing for an index the table does not hold).
    void SetPathIdentity(RHXi32 index, RHXu32 id, RHXu32 type);

    RHXu32 GetPathCount() const { return static_cast<RHXu32>(m_paths.size()); }
    const CPathRecord* GetRecord(RHXi32 index) const;
    Kind GetKind() const { return m_kind; }
    // Deletes every record.
    void Clear() { m_paths.clear(); }

  private:
    std::vector<std::unique_ptr<CPathRecord>> m_paths;
    Kind m_kind;
};

// The two tables, null before start-up and after shutdown.
CPathManager* GetMissionPathManager();
CPathManager* GetNetworkPathManager();

// Markers as the server names them: "x y z ms" per marker, separated by white space. False, both
// lists empty, unless the text is one or more whole markers of finite coordinates and times of
// 0 to 4294967295.
bool ParsePathMarkers(const char* text, std::vector<CPoint3F>& points, std::vector<RHXu32>& times);
