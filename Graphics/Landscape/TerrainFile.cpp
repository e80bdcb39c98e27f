// The terrain file: reading and writing ".ter", the editing accessors, the level summaries and
// block records, and the test terrain writer.
#include "Graphics/Landscape/TerrainFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

#include "Common/FileStream.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"

namespace
{
constexpr RHXu32 kMaxTerrainPath = 1024;
// The first level-0 entry: the levels are stored from level 8 (one entry) down to level 0.
constexpr RHXu32 LevelOffset(RHXu32 k)
{
    RHXu32 offset = 0;
    for (RHXu32 level = 8; level > k; --level)
        offset += (256u >> level) * (256u >> level);
    return offset;
}

bool ReadScript(CStream& stream, std::unique_ptr<char[]>& out)
{
    RHXu32 length = 0;
    if (!stream.ReadUInt32(length))
        return false;
    // A damaged length cannot claim more than the stream holds.
    const RHXu32 size = stream.GetStreamSize();
    if (size != 0 && length > size - std::min(size, stream.GetPosition()))
        return false;
    if (length == 0)
    {
        out.reset();
        return true;
    }
    out = std::make_unique<char[]>(length + 1);
    out[length] = '\0';
    return stream.Read(length, out.get());
}

void WriteScript(CStream& stream, const char* text)
{
    const RHXu32 length = text ? RHXu32(std::strlen(text)) : 0;
    stream.WriteUInt32(length);
    if (length)
        stream.Write(length, text);
}

std::unique_ptr<char[]> CopyText(const char* text)
{
    if (!text)
        return nullptr;
    const std::size_t length = std::strlen(text);
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length + 1);
    return copy;
}

const char* InternName(const char* text)
{
    return gStringTable ? gStringTable->Intern(text) : text;
}

bool AllZero(const RHXu8* map)
{
    return std::all_of(map, map + CTerrainFile::kVertexCount, [](RHXu8 a) { return a == 0; });
}

RHXu32 Clamp16(RHXf64 distance)
{
    return distance > 65535.0 ? 65535u : RHXu32(distance);
}

// The hill of the test terrain at vertex (x, y).
RHXu16 TestHillHeight(RHXu32 x, RHXu32 y)
{
    const RHXf64 dx = 64.0 - RHXf64(x & 127), dy = 64.0 - RHXf64(y & 127);
    const RHXf64 d = std::min(1.0, std::sqrt(dx * dx + dy * dy) / 64.0);
    return RHXu16((1.0 - d) * (1.0 - d) * 20000.0);
}

void MakeTestTerrainFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    CTerrainFile::makeTestTerrain(argv[1], RHXu32(argc - 2), argv + 2);
}

const CConsoleFunctionDecl gMakeTestTerrainDecl(
    nullptr, "makeTestTerrain", MakeTestTerrainFunction,
    "(string fileName, ...) - makes a test terrain file - arguments after the fileName are the names of the initial "
    "terrain materials.",
    CTerrainFile::kMakeTestMinArgs, CTerrainFile::kMakeTestMaxArgs);
} // namespace

CTerrainFile::CTerrainFile()
{
    for (RHXu32 k = 0; k < kLevelCount; ++k)
        levels[k] = levelEntries + LevelOffset(k);
}

CTerrainFile::~CTerrainFile()
{
    for (RHXu8*& map : alphaMaps)
    {
        delete[] map;
        map = nullptr;
    }
}

// ---- Reading and writing ----

CTerrainFile* CTerrainFile::read(CStream& stream)
{
    RHXu8 fileVersion = 0;
    stream.ReadUInt8(fileVersion);
    if (fileVersion < kFileVersion)
        Con::error("Terrain file version is old. Please re-save the file to update.");
    auto file = std::make_unique<CTerrainFile>();
    file->version = fileVersion;
    for (RHXu16& h : file->heights)
        stream.ReadUInt16(h);
    std::vector<RHXu8> squareBytes(kVertexCount, 0);
    stream.Read(kVertexCount, squareBytes.data());
    for (RHXu32 i = 0; i < kVertexCount; ++i)
    {
        file->baseMaterials[i] = squareBytes[i] & kBaseMaterialMask;
        file->squares[i].flags = squareBytes[i] & kSquareFileFlags;
        file->squares[i].material = 0;
    }
    // Non-empty names fill the slots from 0 in file order; empty strings are dropped.
    RHXu32 named = 0;
    for (RHXu32 i = 0; i < kMaterialSlots && stream.GetStatus() == CStream::StreamOk; ++i)
    {
        char name[kMaxNameLength + 1] = {};
        stream.ReadString(name);
        if (name[0])
            file->materialNames[named++] = InternName(name);
    }
    for (RHXu32 slot = 0; slot < named && stream.GetStatus() == CStream::StreamOk; ++slot)
    {
        file->alphaMaps[slot] = new RHXu8[kVertexCount]();
        stream.Read(kVertexCount, file->alphaMaps[slot]);
    }
    const bool scriptsRead = stream.GetStatus() == CStream::StreamOk && ReadScript(stream, file->textureScript) &&
                             ReadScript(stream, file->heightfieldScript);
    if (!scriptsRead || stream.GetStatus() != CStream::StreamOk)
    {
        const char* path = gResourceManager ? gResourceManager->CurrentLoadPath() : "";
        Con::error("Terrain file %s is damaged or cut short.", path);
        return nullptr;
    }
    file->buildLevels();
    return file.release();
}

bool CTerrainFile::save(const char* path)
{
    if (!gResourceManager || !path)
        return false;
    CFileStream stream;
    if (!gResourceManager->OpenFileForWrite(stream, path, CFileStream::ModeWrite))
        return false;
    const bool written = write(stream);
    const bool ok = stream.Flush() && written && stream.GetStatus() == CStream::StreamOk;
    stream.Close();
    return ok;
}

bool CTerrainFile::write(CStream& stream)
{
    stream.WriteUInt8(kFileVersion);
    for (RHXu16 h : heights)
        stream.WriteUInt16(h);
    std::vector<RHXu8> squareBytes(kVertexCount);
    for (RHXu32 i = 0; i < kVertexCount; ++i)
        squareBytes[i] = RHXu8((squares[i].flags & kSquareFileFlags) | (baseMaterials[i] & kBaseMaterialMask));
    stream.Write(kVertexCount, squareBytes.data());
    for (RHXu32 slot = 0; slot < kMaterialSlots; ++slot)
    {
        // A slot without a map counts as all zero: its name would have no map to follow it.
        if (materialNames[slot] && materialNames[slot][0] && (!alphaMaps[slot] || AllZero(alphaMaps[slot])))
            materialNames[slot] = nullptr;
        stream.WriteString(materialNames[slot] ? materialNames[slot] : "", kMaxNameLength);
    }
    for (RHXu32 slot = 0; slot < kMaterialSlots; ++slot)
        if (materialNames[slot] && materialNames[slot][0])
            stream.Write(kVertexCount, alphaMaps[slot]);
    WriteScript(stream, textureScript.get());
    WriteScript(stream, heightfieldScript.get());
    return stream.GetStatus() == CStream::StreamOk;
}

CVFileBase* CreateTerrainFile(CStream& stream)
{
    return CTerrainFile::read(stream);
}

// ---- Scripts and editing ----

void CTerrainFile::setTextureScript(const char* text)
{
    textureScript = CopyText(text);
}

void CTerrainFile::setHeightfieldScript(const char* text)
{
    heightfieldScript = CopyText(text);
}

void CTerrainFile::setHeight(RHXi32 x, RHXi32 y, RHXf32 h)
{
    const RHXf32 value = std::clamp(h * 32.0f, 0.0f, 65535.0f);
    heights[Index(x, y)] = RHXu16(value);
}

RHXu8* CTerrainFile::getAlphaMap(RHXu32 slot)
{
    if (slot >= kMaterialSlots)
        return nullptr;
    if (!alphaMaps[slot])
        alphaMaps[slot] = new RHXu8[kVertexCount]();
    return alphaMaps[slot];
}

void CTerrainFile::getAlphaValues(RHXi32 x, RHXi32 y, RHXu8* out) const
{
    const RHXu32 i = Index(x, y);
    for (RHXu32 slot = 0; slot < kMaterialSlots; ++slot)
        out[slot] = alphaMaps[slot] ? alphaMaps[slot][i] : 0;
}

void CTerrainFile::setAlphaValues(RHXi32 x, RHXi32 y, const RHXu8* in)
{
    const RHXu32 i = Index(x, y);
    for (RHXu32 slot = 0; slot < kMaterialSlots; ++slot)
        if (alphaMaps[slot])
            alphaMaps[slot][i] = in[slot];
}

void CTerrainFile::setMaterialNames(RHXu32 n, const char* const* names)
{
    for (RHXu32 slot = 0; slot < kMaterialSlots; ++slot)
        materialNames[slot] = slot < n && names[slot] ? InternName(names[slot]) : nullptr;
}

RHXu32 CTerrainFile::materialCount() const
{
    RHXu32 n = 0;
    while (n < kMaterialSlots && materialNames[n] && materialNames[n][0])
        ++n;
    return n;
}

void CTerrainFile::smoothTextureSeams(CGraphicImage& image)
{
    if (image.getFormat() != RGB || image.getNumMipLevels() <= 4)
        return;
    const auto mean = [](RHXu8 a, RHXu8 b) { return RHXu8(a / 2 + b / 2 + (a & b & 1)); };
    const auto meet = [&](RHXu8* p, RHXu8* q)
    {
        for (RHXu32 c = 0; c < 3; ++c)
            p[c] = q[c] = mean(p[c], q[c]);
    };
    for (RHXu32 level = 0; level + 4 < image.getNumMipLevels(); ++level)
    {
        const RHXu32 w = image.getWidth(level), h = image.getHeight(level);
        if (w < 2 || h < 2)
            continue;
        for (RHXu32 y = 0; y < h; ++y)
        {
            meet(image.getAddress(w - 1, y, level), image.getAddress(0, y, level));
            meet(image.getAddress(w / 2 - 1, y, level), image.getAddress(w / 2, y, level));
        }
        for (RHXu32 x = 0; x < w; ++x)
        {
            meet(image.getAddress(x, h - 1, level), image.getAddress(x, 0, level));
            meet(image.getAddress(x, h / 2 - 1, level), image.getAddress(x, h / 2, level));
        }
    }
}

bool CTerrainFile::makeTestTerrain(const char* fileName, RHXu32 nameCount, const char* const* names)
{
    if (!fileName || !fileName[0])
        return false;
    auto file = std::make_unique<CTerrainFile>();
    std::vector<std::string> slotNames;
    if (nameCount >= 2)
    {
        for (RHXu32 i = 0; i < nameCount && i < kMaterialSlots; ++i)
        {
            std::string name = names[i] ? names[i] : "";
            const std::size_t dot = name.rfind('.');
            if (dot != std::string::npos)
                name.erase(dot);
            slotNames.push_back(name);
        }
    }
    else
        slotNames.push_back("Default");
    std::vector<const char*> pointers;
    for (const std::string& name : slotNames)
        pointers.push_back(name.c_str());
    file->setMaterialNames(RHXu32(pointers.size()), pointers.data());
    // Each named slot covers its own band of vertex columns, so every name survives the save.
    const RHXu32 n = RHXu32(slotNames.size());
    for (RHXu32 slot = 0; slot < n; ++slot)
    {
        RHXu8* map = file->getAlphaMap(slot);
        for (RHXu32 y = 0; y < kSize; ++y)
            for (RHXu32 x = 0; x < kSize; ++x)
                map[y * kSize + x] = (x * n / kSize) == slot ? 255 : 0;
    }
    for (RHXu32 y = 0; y < kSize; ++y)
        for (RHXu32 x = 0; x < kSize; ++x)
            file->heights[y * kSize + x] = TestHillHeight(x, y);
    std::string path = fileName;
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!hasExtension || strcasecmp(path.c_str() + dot, ".ter") != 0)
        path += ".ter";
    if (path.size() >= kMaxTerrainPath)
        return false;
    return file->save(path.c_str());
}

// ---- Level summaries ----

void CTerrainFile::buildBlockRecord(RHXu32 bx, RHXu32 by)
{
    const RHXi32 x0 = RHXi32(bx * 4), y0 = RHXi32(by * 4);
    const auto H = [&](RHXi32 dx, RHXi32 dy) { return RHXi32(getHeight(x0 + dx, y0 + dy)); };
    RHXi32 error = 0;
    const auto dev = [&](RHXi32 ax, RHXi32 ay, RHXi32 bx2, RHXi32 by2, RHXi32 mx, RHXi32 my)
    { error = std::max(error, std::abs(((H(ax, ay) + H(bx2, by2)) >> 1) - H(mx, my))); };
    for (RHXi32 r : {0, 2, 4})
    {
        dev(0, r, 2, r, 1, r);
        dev(2, r, 4, r, 3, r);
        dev(r, 0, r, 2, r, 1);
        dev(r, 2, r, 4, r, 3);
    }
    TerrainBlockRecord& block = blocks[by * kBlocksPerSide + bx];
    block.error0 = RHXu16(error);
    for (RHXi32 cy : {0, 2})
        for (RHXi32 cx : {0, 2})
        {
            dev(cx, cy, cx + 2, cy + 2, cx + 1, cy + 1);
            dev(cx + 2, cy, cx, cy + 2, cx + 1, cy + 1);
        }
    block.error1 = RHXu16(error);
    dev(0, 0, 4, 0, 2, 0);
    dev(0, 4, 4, 4, 2, 4);
    dev(0, 0, 0, 4, 0, 2);
    dev(4, 0, 4, 4, 4, 2);
    block.error2 = RHXu16(error);
}

void CTerrainFile::buildLevelEntries(RHXu32 k)
{
    const RHXu32 n = 1u << k, side = kSize >> k;
    const RHXf64 inv = 1.0 / RHXf64(n);
    for (RHXu32 ey = 0; ey < side; ++ey)
        for (RHXu32 ex = 0; ex < side; ++ex)
        {
            const RHXi32 x0 = RHXi32(ex * n), y0 = RHXi32(ey * n);
            const RHXf64 h00 = getHeight(x0, y0), h10 = getHeight(x0 + RHXi32(n), y0);
            const RHXf64 h01 = getHeight(x0, y0 + RHXi32(n)), h11 = getHeight(x0 + RHXi32(n), y0 + RHXi32(n));
            RHXu32 minH = 0xFFFF, maxH = 0, emptyCount = 0;
            RHXf64 errorA = 0.0, errorB = 0.0;
            for (RHXu32 j = 0; j <= n; ++j)
                for (RHXu32 i = 0; i <= n; ++i)
                {
                    const RHXi32 sx = x0 + RHXi32(i), sy = y0 + RHXi32(j);
                    const RHXf64 h = getHeight(sx, sy);
                    minH = std::min(minH, RHXu32(h));
                    maxH = std::max(maxH, RHXu32(h));
                    if (i < n && j < n && (squares[Index(sx, sy)].flags & kSquareEmpty))
                        ++emptyCount;
                    const RHXf64 fi = i * inv, fj = j * inv;
                    // Split along (x0, y0)-(x1, y1).
                    if (i <= j)
                        errorA = std::max(errorA, std::fabs(h00 + (h01 - h00) * fj + (h11 - h01) * fi - h));
                    if (i >= j)
                        errorA = std::max(errorA, std::fabs(h00 + (h10 - h00) * fi + (h11 - h10) * fj - h));
                    // Split along (x1, y0)-(x0, y1).
                    if (i + j <= n)
                        errorB = std::max(errorB, std::fabs(h00 + (h10 - h00) * fi + (h01 - h00) * fj - h));
                    if (i + j >= n)
                        errorB =
                            std::max(errorB, std::fabs(h11 + (h01 - h11) * (1.0 - fi) + (h10 - h11) * (1.0 - fj) - h));
                }
            const RHXu32 a = Clamp16(errorA), b = Clamp16(errorB);
            TerrainLevelEntry& entry = levels[k][ey * side + ex];
            entry.minHeight = RHXu16(minH);
            entry.maxHeight = RHXu16(maxH);
            entry.flags = emptyCount == n * n ? (TerrainFlags::kEmpty | TerrainFlags::kPartlyEmpty)
                          : emptyCount        ? TerrainFlags::kPartlyEmpty
                                              : 0u;
            const RHXu32 parity = ((ex ^ ey) & 1) == 0 ? 1u : 0u;
            RHXu32 split;
            if (k == 0)
                split = parity;
            else if (k <= 3)
            {
                const RHXu32 parentSplit =
                    levels[k + 1][(ey >> 1) * (side >> 1) + (ex >> 1)].flags & TerrainFlags::kSplit;
                split = parity == parentSplit ? parity : (a < b ? 1u : 0u);
            }
            else
                split = a < b ? 1u : 0u;
            if (split)
                entry.flags |= TerrainFlags::kSplit;
            entry.error = RHXu16(split ? a : b);
        }
}

void CTerrainFile::buildMaterialBits()
{
    TerrainLevelEntry* level0 = levels[0];
    for (RHXu32 y = 0; y < kSize; ++y)
        for (RHXu32 x = 0; x < kSize; ++x)
        {
            RHXu32 bits = 0;
            for (RHXu32 m = 0; m + TerrainFlags::kMaterialBitBase < 32; ++m)
            {
                const RHXu8* map = alphaMaps[m];
                if (map && (map[Index(x, y)] | map[Index(x + 1, y)] | map[Index(x, y + 1)] | map[Index(x + 1, y + 1)]))
                    bits |= 1u << (TerrainFlags::kMaterialBitBase + m);
            }
            level0[y * kSize + x].flags = (level0[y * kSize + x].flags & TerrainFlags::kLowBits) | bits;
        }
}

void CTerrainFile::orLevel1(RHXu32 ex, RHXu32 ey)
{
    TerrainLevelEntry& entry = levels[1][ey * 128 + ex];
    for (RHXu32 c = 0; c < 4; ++c)
        entry.flags |= levels[0][(ey * 2 + (c >> 1)) * kSize + ex * 2 + (c & 1)].flags & TerrainFlags::kMaterialBits;
    level1Flags[ey * 128 + ex] = entry.flags;
}

void CTerrainFile::buildLevels()
{
    for (RHXu32 by = 0; by < kBlocksPerSide; ++by)
        for (RHXu32 bx = 0; bx < kBlocksPerSide; ++bx)
        {
            buildBlockRecord(bx, by);
            blocks[by * kBlocksPerSide + bx].emptyMask = 0;
        }
    for (RHXu32 k = 0; k < kLevelCount; ++k)
        levels[k] = levelEntries + LevelOffset(k);
    for (RHXi32 k = RHXi32(kLevelCount) - 1; k >= 0; --k)
        buildLevelEntries(RHXu32(k));
    buildMaterialBits();
    for (RHXu32 ey = 0; ey < 128; ++ey)
        for (RHXu32 ex = 0; ex < 128; ++ex)
            orLevel1(ex, ey);
}

void CTerrainFile::rebuildRegionHeights(RHXi32 x0, RHXi32 y0, RHXi32 x1, RHXi32 y1)
{
    if (x1 < x0 || y1 < y0)
        return;
    // More than a whole turn of the grid touches every square.
    x1 = std::min(x1, x0 + RHXi32(kSize));
    y1 = std::min(y1, y0 + RHXi32(kSize));
    std::vector<RHXu8> touched(kVertexCount, 0);
    for (RHXi32 y = y0 - 1; y <= y1; ++y)
        for (RHXi32 x = x0 - 1; x <= x1; ++x)
        {
            const RHXu32 i = Index(x, y);
            touched[i] = 1;
            TerrainLevelEntry& entry = levels[0][i];
            const RHXu16 c[4] = {getHeight(x, y), getHeight(x + 1, y), getHeight(x, y + 1), getHeight(x + 1, y + 1)};
            entry.minHeight = *std::min_element(c, c + 4);
            entry.maxHeight = *std::max_element(c, c + 4);
        }
    for (RHXu32 k = 1; k < kLevelCount; ++k)
    {
        const RHXu32 side = kSize >> k;
        std::vector<RHXu8> next(side * side, 0);
        const RHXu32 childSide = side * 2;
        for (RHXu32 cy = 0; cy < childSide; ++cy)
            for (RHXu32 cx = 0; cx < childSide; ++cx)
                if (touched[cy * childSide + cx])
                    next[(cy >> 1) * side + (cx >> 1)] = 1;
        for (RHXu32 ey = 0; ey < side; ++ey)
            for (RHXu32 ex = 0; ex < side; ++ex)
            {
                if (!next[ey * side + ex])
                    continue;
                TerrainLevelEntry& entry = levels[k][ey * side + ex];
                RHXu16 lo = 0xFFFF, hi = 0;
                for (RHXu32 c = 0; c < 4; ++c)
                {
                    const TerrainLevelEntry& child = levels[k - 1][(ey * 2 + (c >> 1)) * childSide + ex * 2 + (c & 1)];
                    lo = std::min(lo, child.minHeight);
                    hi = std::max(hi, child.maxHeight);
                }
                entry.minHeight = lo;
                entry.maxHeight = hi;
            }
        touched.swap(next);
    }
    // Blocks whose vertices include the edited ones; indices below 0 wrap by 64.
    for (RHXi32 by = (y0 - 1) >> 2; by <= (y1 >> 2); ++by)
        for (RHXi32 bx = (x0 - 1) >> 2; bx <= (x1 >> 2); ++bx)
            buildBlockRecord(RHXu32(bx) & (kBlocksPerSide - 1), RHXu32(by) & (kBlocksPerSide - 1));
}

void CTerrainFile::rebuildRegionMaterials(RHXi32 x0, RHXi32 y0, RHXi32 x1, RHXi32 y1)
{
    if (x1 < x0 || y1 < y0)
        return;
    constexpr RHXu32 kMaxSquareMaterials = 4;
    x1 = std::min(x1, x0 + RHXi32(kSize));
    y1 = std::min(y1, y0 + RHXi32(kSize));
    for (RHXi32 y = y0 - 1; y <= y1; ++y)
        for (RHXi32 x = x0 - 1; x <= x1; ++x)
        {
            const RHXu32 corners[4] = {Index(x, y), Index(x + 1, y), Index(x, y + 1), Index(x + 1, y + 1)};
            RHXu32 sums[kMaterialSlots] = {};
            RHXu32 present = 0, bits = 0;
            for (RHXu32 m = 0; m < kMaterialSlots; ++m)
            {
                if (!alphaMaps[m])
                    continue;
                for (RHXu32 c : corners)
                    sums[m] += alphaMaps[m][c];
                if (!sums[m])
                    continue;
                ++present;
                if (m + TerrainFlags::kMaterialBitBase < 32)
                    bits |= 1u << (TerrainFlags::kMaterialBitBase + m);
            }
            // The weakest material goes first; the lower slot goes on a tie.
            while (present > kMaxSquareMaterials)
            {
                RHXu32 weakest = kMaterialSlots;
                for (RHXu32 m = 0; m < kMaterialSlots; ++m)
                    if (sums[m] && (weakest == kMaterialSlots || sums[m] < sums[weakest]))
                        weakest = m;
                if (weakest == kMaterialSlots)
                    break;
                for (RHXu32 c : corners)
                    alphaMaps[weakest][c] = 0;
                sums[weakest] = 0;
                if (weakest + TerrainFlags::kMaterialBitBase < 32)
                    bits &= ~(1u << (TerrainFlags::kMaterialBitBase + weakest));
                --present;
            }
            TerrainLevelEntry& entry = levels[0][Index(x, y)];
            entry.flags = (entry.flags & TerrainFlags::kLowBits) | bits;
        }
    // Level-1 entries of the region grown by two squares gain their children's bits.
    for (RHXi32 y = (y0 - 3) >> 1; y <= (y1 + 2) >> 1; ++y)
        for (RHXi32 x = (x0 - 3) >> 1; x <= (x1 + 2) >> 1; ++x)
            orLevel1(RHXu32(x) & 127u, RHXu32(y) & 127u);
    TerrainRenderer::invalidateRegion(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}
