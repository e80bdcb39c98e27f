// WorldObjectUpdateWriter: writes the ghost updates of the mission's world objects as a map server
// sends them: the mission area, mission markers (way points, spawn spheres), path markers, static
// game objects, dynamic objects and spawn circles.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Common/Types.h"
#include "GameObjectUpdateWriter.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CPacketStream;

// Written from the layouts the client's classes document, without linking them (the stand-in map
// server uses these too). f32, i32 and u32 are 32 raw bits.
//   mission area:     flag; x, y, width, height (i32), flightCeiling, flightCeilingRange (f32)
//   path marker:      x, y, z (f32), no flag
//   spawn circle:     flag; transform (WriteTransform), flag DrawRadiusCircle, RadiusX, RadiusY,
//                     SpawnHeight (10 bits each, the low bits of the value)
// and after a game object part (GameObjectUpdate):
//   mission marker:   flag; transform, scale xyz (f32)
//     way point:      flag; name (string, at most 255); flag; team (u32); flag; flag hidden
//     spawn sphere:   flag; radius, sphereWeight, indoorWeight, outdoorWeight (f32)
//   static object:    flag; transform, scale xyz (f32)
//   dynamic object:   flag; travel time, motion state (u32)
//                     flag; transform, scale xyz (f32), travel time
//                     flag; motion state; in state 2 the glide length (f32) and path index (i32);
//                           travel time
//                     flag; travel time
// Use: fill the fields, then Write(stream) into a ghost record's update, or Bytes() for the
// update alone in whole bytes.
struct MissionAreaUpdate
{
    struct Area
    {
        RHXi32 x = 768, y = 768, width = 512, height = 512;
        RHXf32 flightCeiling = 2000.0f, flightCeilingRange = 50.0f;
    };
    std::optional<Area> area;

    void Write(CPacketStream& stream) const;
    std::vector<RHXu8> Bytes() const;
};

struct PathMarkerUpdate
{
    CPoint3F position{0.0f, 0.0f, 0.0f};

    void Write(CPacketStream& stream) const;
    std::vector<RHXu8> Bytes() const;
};

struct SpawnCircleUpdate
{
    struct Circle
    {
        CMatrixF transform{};
        bool drawRadiusCircle = false;
        RHXu32 radiusX = 10, radiusY = 10, spawnHeight = 20;
    };
    std::optional<Circle> circle;

    void Write(CPacketStream& stream) const;
    std::vector<RHXu8> Bytes() const;
};

// The transform and scale group of markers and static game objects.
struct PlacementPart
{
    CMatrixF transform{};
    CPoint3F scale{1.0f, 1.0f, 1.0f};
};

struct MissionMarkerUpdate
{
    enum Kind
    {
        Marker,
        WayPoint,
        SpawnSphere,
    };
    GameObjectUpdate base;
    Kind kind = Marker;
    std::optional<PlacementPart> placement;
    // Way point groups.
    std::optional<std::string> name;
    std::optional<RHXu32> team;
    std::optional<bool> hidden;
    // Spawn sphere group: radius, sphereWeight, indoorWeight, outdoorWeight.
    std::optional<std::vector<RHXf32>> sphere;

    // The marker's own part (after the game object part).
    void WritePart(CPacketStream& stream) const;
    void Write(CPacketStream& stream) const;
    std::vector<RHXu8> Bytes() const;
};

struct StaticGameObjectUpdate
{
    GameObjectUpdate base;
    std::optional<PlacementPart> placement;

    void WritePart(CPacketStream& stream) const;
    void Write(CPacketStream& stream) const;
    std::vector<RHXu8> Bytes() const;
};

struct DynamicObjectUpdate
{
    struct Travel
    {
        RHXu32 travelTime = 0, motionState = 0;
    };
    struct Placement
    {
        PlacementPart placement;
        RHXu32 travelTime = 0;
    };
    struct Motion
    {
        RHXu32 motionState = 0;
        RHXf32 transitionTime = 0.0f; // written in state 2
        RHXi32 pathIndex = -1;        // written in state 2
        RHXu32 travelTime = 0;
    };
    GameObjectUpdate base;
    std::optional<Travel> travel;
    std::optional<Placement> placement;
    std::optional<Motion> motion;
    std::optional<RHXu32> sync;

    void WritePart(CPacketStream& stream) const;
    void Write(CPacketStream& stream) const;
    std::vector<RHXu8> Bytes() const;
};
