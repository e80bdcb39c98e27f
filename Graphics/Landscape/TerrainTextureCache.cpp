// The terrain renderer's texture cache: one slot per node and level, the frame and kept lists, the
// spare textures, blending and invalidation.
#include <algorithm>

#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Graphics/Landscape/TerrainRendererState.h"
#include "Graphics/Scene/TerrainBlender.h"
#include "Math/Rect.h"

namespace
{

constexpr RHXi32 kMinLevel = 2, kMaxLevel = 6;

void LinkLists()
{
    if (gTerrain.listsLinked)
        return;
    for (auto [head, tail] : {std::pair{&gTerrain.frameHead, &gTerrain.frameTail},
                              std::pair{&gTerrain.keptHead, &gTerrain.keptTail},
                              std::pair{&gTerrain.keptSixHead, &gTerrain.keptSixTail}})
    {
        head->next = tail;
        tail->previous = head;
    }
    for (RHXi32 level = kMinLevel; level <= kMaxLevel; ++level)
    {
        const RHXu32 side = 256u >> level;
        gTerrain.slots[level] = new TerrainTextureEntry*[side * side]();
    }
    gTerrain.listsLinked = true;
}

void Unlink(TerrainTextureEntry* entry)
{
    if (entry->next != nullptr)
        entry->next->previous = entry->previous;
    if (entry->previous != nullptr)
        entry->previous->next = entry->next;
    entry->next = entry->previous = nullptr;
}

void PushFront(TerrainTextureEntry* head, TerrainTextureEntry* entry)
{
    entry->next = head->next;
    entry->previous = head;
    head->next->previous = entry;
    head->next = entry;
}

TerrainTextureEntry*& Slot(RHXi32 level, RHXi32 x, RHXi32 y)
{
    const RHXu32 side = 256u >> level;
    return gTerrain.slots[level][(CTerrainFile::Wrap(y) >> level) * side + (CTerrainFile::Wrap(x) >> level)];
}

void FreeEntry(TerrainTextureEntry* entry)
{
    if (!entry->texture.isNull())
        gTerrain.freeTextures.push_back(entry->texture);
    entry->texture.release();
    delete entry;
}

RHXu32 ListCount(const TerrainTextureEntry* head, const TerrainTextureEntry* tail)
{
    RHXu32 n = 0;
    for (const TerrainTextureEntry* e = head->next; e != tail; e = e->next)
        ++n;
    return n;
}

} // namespace

void TerrainAssignTexture(RHXi32 x, RHXi32 y, RHXi32 level)
{
    LinkLists();
    const RHXi32 wx = x + gTerrain.copyOffsetX + gTerrain.originX;
    const RHXi32 wy = y + gTerrain.copyOffsetY + gTerrain.originY;
    TerrainTextureEntry*& slot = Slot(level, x, y);
    TerrainTextureEntry* entry = slot;
    if (entry == nullptr)
    {
        entry = new TerrainTextureEntry;
        entry->level = level;
        entry->x = wx;
        entry->y = wy;
        slot = entry;
    }
    else if (entry->patches != nullptr && (entry->x != wx || entry->y != wy))
    {
        TerrainTextureEntry* alternate = entry->alternates;
        while (alternate != nullptr && (alternate->x != wx || alternate->y != wy))
            alternate = alternate->next;
        if (alternate == nullptr)
        {
            alternate = new TerrainTextureEntry;
            alternate->level = level;
            alternate->x = wx;
            alternate->y = wy;
            alternate->head = entry;
            alternate->next = entry->alternates;
            entry->alternates = alternate;
        }
        gTerrain.currentEntry = alternate;
        return;
    }
    else
    {
        entry->x = wx;
        entry->y = wy;
        Unlink(entry);
    }
    PushFront(&gTerrain.frameHead, entry);
    gTerrain.currentEntry = entry;
}

void TerrainEndFrameEntries()
{
    while (TerrainTextureEntry* alternate = gTerrain.spentAlternates)
    {
        gTerrain.spentAlternates = alternate->next;
        delete alternate;
    }
    if (!gTerrain.listsLinked)
        return;
    while (gTerrain.frameHead.next != &gTerrain.frameTail)
    {
        TerrainTextureEntry* entry = gTerrain.frameHead.next;
        Unlink(entry);
        PushFront(entry->level == kMaxLevel ? &gTerrain.keptSixHead : &gTerrain.keptHead, entry);
        entry->patches = nullptr;
        while (TerrainTextureEntry* alternate = entry->alternates)
        {
            entry->alternates = alternate->next;
            delete alternate;
        }
    }
}

void TerrainRenderer::beginEntry(TerrainTextureEntry* entry)
{
    LinkLists();
    Unlink(entry);
    PushFront(entry->level == kMaxLevel ? &gTerrain.keptSixHead : &gTerrain.keptHead, entry);
    ++gTerrain.staticTextureCount;
    if (entry->texture.isNull())
        TerrainBlendTexture(entry);
}

void TerrainRenderer::fillFreeTextures()
{
    if (gTerrain.workBitmap == nullptr)
        return;
    gTerrain.freeTexturesMade = true;
    while (gTerrain.freeTextures.size() < TerrainRendererState::kFreeTexturesMade)
    {
        CTextureRef texture;
        texture.set(nullptr, gTerrain.workBitmap.get(), TextureTerrainOwned, true);
        if (texture.isNull())
            break;
        gTerrain.freeTextures.push_back(texture);
    }
}

// The light map handed to the blender is always in the block's stored layout (red in bits 1-5,
// blue in 11-15), which the blender decodes. Only the GL light-map texture of the modulate-2x path
// swaps those two fields, because GL's 5-5-5-1 upload reads red from the top bits.
void TerrainBlendTexture(TerrainTextureEntry* entry)
{
    CTerrainObject* block = gTerrain.block;
    if (block == nullptr || gTerrain.workBitmap == nullptr)
        return;
    CGraphicImage* lightMap = block->GetLightMap();
    const CTerrainBlender* blenderConst = block->GetBlender();
    if (blenderConst == nullptr || lightMap == nullptr)
        return;
    auto* blender = const_cast<CTerrainBlender*>(blenderConst);
    CGraphicImage& work = *gTerrain.workBitmap;
    RHXu16* mips[16] = {};
    const RHXu32 levels = std::min<RHXu32>(work.getNumMipLevels(), 16);
    for (RHXu32 i = 0; i < levels; ++i)
        mips[i] = reinterpret_cast<RHXu16*>(work.getBits(i));
    const RHXu16* source = reinterpret_cast<const RHXu16*>(lightMap->getBits());
    if (gTerrain.modulate2x)
    {
        if (block->GetNeutralLightMap() == nullptr)
            block->BuildModulate2XLightMaps();
        if (CGraphicImage* neutral = block->GetNeutralLightMap())
            source = reinterpret_cast<const RHXu16*>(neutral->getBits());
    }
    if (!blender->Blend(CTerrainFile::Wrap(entry->x), CTerrainFile::Wrap(entry->y), RHXu32(entry->level), source,
                        mips))
        return;
    ++gTerrain.dynamicTextureCount;
    if (!gTerrain.freeTextures.empty())
    {
        entry->texture = gTerrain.freeTextures.back();
        gTerrain.freeTextures.pop_back();
        entry->texture.refreshFrom(&work);
    }
    else
        entry->texture.set(nullptr, &work, TextureTerrainOwned, true);
}

void TerrainRenderer::trimCache()
{
    LinkLists();
    RHXi32 kept = 0;
    TerrainTextureEntry* entry = gTerrain.keptHead.next;
    while (entry != &gTerrain.keptTail)
    {
        TerrainTextureEntry* next = entry->next;
        if (++kept > gTerrain.textureCacheSize)
        {
            Unlink(entry);
            TerrainTextureEntry*& slot = Slot(entry->level, entry->x, entry->y);
            if (slot == entry)
                slot = nullptr;
            FreeEntry(entry);
        }
        entry = next;
    }
}

void TerrainRenderer::flushCache()
{
    if (!gTerrain.listsLinked)
    {
        gTerrain.freeTextures.clear();
        return;
    }
    TerrainEndFrameEntries();
    for (RHXi32 level = kMinLevel; level <= kMaxLevel; ++level)
    {
        const RHXu32 side = 256u >> level;
        std::fill(gTerrain.slots[level], gTerrain.slots[level] + side * side, nullptr);
    }
    gTerrain.freeTextures.clear();
    for (TerrainTextureEntry* head : {&gTerrain.keptHead, &gTerrain.keptSixHead})
        while (head->next != nullptr && head->next->next != nullptr)
        {
            TerrainTextureEntry* entry = head->next;
            Unlink(entry);
            entry->texture.release();
            delete entry;
        }
}

void TerrainRenderer::invalidateRect(RHXi32 x, RHXi32 y, RHXi32 width, RHXi32 height)
{
    if (!gTerrain.listsLinked || width <= 0 || height <= 0)
        return;
    CRectI grown;
    grown.Set(x - 1, y - 1, width + 2, height + 2);
    for (RHXi32 level = kMinLevel; level <= kMaxLevel; ++level)
    {
        const RHXu32 side = 256u >> level;
        for (RHXu32 i = 0; i < side * side; ++i)
        {
            TerrainTextureEntry* entry = gTerrain.slots[level][i];
            if (entry == nullptr)
                continue;
            // The entry's area in block squares, and its images across the grid's wrap.
            const RHXi32 size = 1 << level;
            const RHXi32 bx = RHXi32(CTerrainFile::Wrap(entry->x)), by = RHXi32(CTerrainFile::Wrap(entry->y));
            bool meets = false;
            for (RHXi32 oy = -256; oy <= 256 && !meets; oy += 256)
                for (RHXi32 ox = -256; ox <= 256 && !meets; ox += 256)
                {
                    CRectI area;
                    area.Set(bx + ox, by + oy, size, size);
                    meets = area.intersect(grown);
                }
            if (!meets)
                continue;
            gTerrain.slots[level][i] = nullptr;
            Unlink(entry);
            FreeEntry(entry);
        }
    }
}

const TerrainTextureEntry* TerrainRenderer::nextEntry(const TerrainTextureEntry* entry)
{
    return entry != nullptr && entry->next != nullptr && entry->next->next != nullptr ? entry->next : nullptr;
}

void TerrainRenderer::resetLightmapTextures(CTerrainObject* block)
{
    if (block != nullptr)
        block->ResetModulate2XLightMaps();
}

const TerrainTextureEntry* TerrainRenderer::keptEntries(bool levelSix)
{
    LinkLists();
    const TerrainTextureEntry* head = levelSix ? &gTerrain.keptSixHead : &gTerrain.keptHead;
    const TerrainTextureEntry* tail = levelSix ? &gTerrain.keptSixTail : &gTerrain.keptTail;
    return head->next != tail ? head->next : nullptr;
}

RHXu32 TerrainRenderer::keptCount(bool levelSix)
{
    LinkLists();
    return levelSix ? ListCount(&gTerrain.keptSixHead, &gTerrain.keptSixTail)
                    : ListCount(&gTerrain.keptHead, &gTerrain.keptTail);
}

RHXu32 TerrainRenderer::freeTextureCount() { return RHXu32(gTerrain.freeTextures.size()); }
