// The navigation map writer: the text reader, the route tables and the file bytes.
#include "NavMapWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace NavWriter
{
namespace
{
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutF32(std::vector<std::uint8_t>& out, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(out, bits);
}

bool Find(const Graph& graph, const std::string& name, std::size_t& index)
{
    for (std::size_t i = 0; i < graph.points.size(); ++i)
        if (graph.points[i].name == name)
        {
            index = i;
            return true;
        }
    return false;
}
} // namespace

bool Parse(const std::string& text, Graph& graph, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind))
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (kind == "point")
        {
            Point p;
            int flag = 0;
            if (!(words >> p.name >> p.x >> p.y >> p.z))
            {
                error = where + "a point needs a name and x y z";
                return false;
            }
            if (words >> flag)
                p.flag = flag != 0 ? 1 : 0;
            std::size_t existing;
            if (Find(graph, p.name, existing))
            {
                error = where + "point " + p.name + " is given twice";
                return false;
            }
            graph.points.push_back(p);
        }
        else if (kind == "link")
        {
            std::string a, b;
            Link link;
            if (!(words >> a >> b) || !Find(graph, a, link.a) || !Find(graph, b, link.b))
            {
                error = where + "a link needs two points given before it";
                return false;
            }
            if (!(words >> link.cost))
            {
                const Point& p = graph.points[link.a];
                const Point& q = graph.points[link.b];
                link.cost = std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
            }
            graph.links.push_back(link);
        }
        else
        {
            error = where + "unknown kind " + kind;
            return false;
        }
    }
    return true;
}

Tables ComputeTables(const Graph& graph)
{
    const std::size_t n = graph.points.size();
    Tables t;
    t.cost.assign(n * n, kNoRouteCost);
    t.via.resize(n * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            t.via[i * n + j] = static_cast<std::uint32_t>(j);
    for (std::size_t i = 0; i < n; ++i)
        t.cost[i * n + i] = 0;
    for (const Link& link : graph.links)
    {
        float& ab = t.cost[link.a * n + link.b];
        ab = std::min(ab, link.cost);
        t.cost[link.b * n + link.a] = ab;
    }
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
            {
                const float through = t.cost[i * n + k] + t.cost[k * n + j];
                if (t.cost[i * n + k] < kNoRouteCost && t.cost[k * n + j] < kNoRouteCost && through < t.cost[i * n + j])
                {
                    t.cost[i * n + j] = through;
                    t.via[i * n + j] = static_cast<std::uint32_t>(k);
                }
            }
    return t;
}

std::vector<std::uint8_t> Write(const std::vector<Point>& points, const Tables& tables)
{
    std::vector<std::uint8_t> out;
    out.reserve(4 + 13 * points.size() + 8 * tables.via.size());
    Put32(out, static_cast<std::uint32_t>(points.size()));
    for (const Point& p : points)
    {
        PutF32(out, p.x);
        PutF32(out, p.y);
        PutF32(out, p.z);
        out.push_back(p.flag);
    }
    for (std::uint32_t via : tables.via)
        Put32(out, via);
    for (float cost : tables.cost)
        PutF32(out, cost);
    return out;
}
} // namespace NavWriter
