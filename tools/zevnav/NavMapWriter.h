// The navigation map writer of zevnav: way points and links from text, the best-route tables
// between every pair, and the ".afp" bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace NavWriter
{
// Pairs without a route get this cost: far above what a search accepts.
constexpr float kNoRouteCost = 1.0e9f;

struct Point
{
    std::string name;
    float x = 0, y = 0, z = 0;
    std::uint8_t flag = 0;
};

struct Link
{
    std::size_t a = 0, b = 0;
    float cost = 0; // both ways
};

struct Graph
{
    std::vector<Point> points;
    std::vector<Link> links;
};

// N x N tables by row `from`, column `to`: the cost of the best route and a way point on it (the
// row's or column's own index when the two are linked directly or are the same).
struct Tables
{
    std::vector<std::uint32_t> via;
    std::vector<float> cost;
};

// Lines "point NAME X Y Z [FLAG]" and "link NAME NAME [COST]" (the distance when no cost is
// given); '#' starts a comment. False with a message naming the line on a bad line.
bool Parse(const std::string& text, Graph& graph, std::string& error);
// Shortest routes over the links (Floyd-Warshall).
Tables ComputeTables(const Graph& graph);
// The file: u32 N, 13-byte point records, the via table, then the cost table, little-endian.
std::vector<std::uint8_t> Write(const std::vector<Point>& points, const Tables& tables);
} // namespace NavWriter
