// The terrain block: fields, adding and removing, height and normal queries, the material blend
// set, the script functions and methods, empty squares and the ghost update.
#include "Graphics/Landscape/TerrainObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Graphics/Scene/TerrainBlender.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CTerrainObject> CTerrainObject::sClassRecord("CTerrainObject", kClassIdGroupObject, kClassGroupDefault,
                                                    kEventDirectionAny);

namespace
{
constexpr RHXu32 kSquares = CTerrainFile::kSize;
constexpr RHXu32 kBlendLevels = 5;
constexpr RHXu32 kMaterialTextureSize = 256;
constexpr RHXu32 kMaxRunLength = 0xFFFF;
constexpr RHXf32 kMinBumpScale = 0.0001f;
constexpr RHXf32 kGlobalBox = 1e10f;
constexpr RHXf32 kObjectBox = 9e9f;
// The vertex buffer the renderer fills: its size, format and preserve flag.
constexpr GLsizei kVertexBufferSize = 5225;
constexpr GLint kVertexBufferFormat = 0x8702;
constexpr std::size_t kPathBuffer = 256;

const char* const kBadUpdate = "Invalid terrain update.";

const char* Interned(const char* text)
{
    return gStringTable ? gStringTable->Intern(text ? text : "") : text;
}

bool Empty(const char* text)
{
    return !text || !text[0];
}

RHXf32 ReadRawFloat(CPacketStream* stream)
{
    return std::bit_cast<RHXf32>(stream->ReadInt(32));
}

void WriteRawFloat(CPacketStream* stream, RHXf32 f)
{
    stream->WriteInt(std::bit_cast<RHXu32>(f), 32);
}

// A path a peer may name: relative, inside the resource roots, in "/" form.
bool IsRelativeResourcePath(const char* path)
{
    if (Empty(path))
        return true;
    if (path[0] == '/' || std::strchr(path, '\\') || std::strchr(path, ':'))
        return false;
    for (const char* p = path; *p;)
    {
        const char* end = std::strchr(p, '/');
        const std::size_t length = end ? std::size_t(end - p) : std::strlen(p);
        if (length == 2 && p[0] == '.' && p[1] == '.')
            return false;
        if (!end)
            break;
        p = end + 1;
    }
    return true;
}

struct SquareSample
{
    RHXf32 fx, fy, h00, h10, h01, h11;
    bool split;
};

// The square under a local point and its corner heights in world units; false over a hole.
bool SampleSquare(const CTerrainFile& file, RHXi32 squareSize, RHXf32 x, RHXf32 y, SquareSample* out)
{
    const RHXf32 s = RHXf32(squareSize);
    const RHXf32 px = x / s, py = y / s;
    const RHXf32 fxFloor = std::floor(px), fyFloor = std::floor(py);
    if (!std::isfinite(fxFloor) || !std::isfinite(fyFloor))
        return false;
    // Only the low 8 bits of the square index count; a float too large for a 64-bit integer is a
    // multiple of 256 anyway.
    constexpr RHXf32 kExact = 9.0e18f;
    const RHXi32 ix = std::fabs(fxFloor) < kExact ? RHXi32(RHXi64(fxFloor) & 255) : 0;
    const RHXi32 iy = std::fabs(fyFloor) < kExact ? RHXi32(RHXi64(fyFloor) & 255) : 0;
    const TerrainLevelEntry& entry = file.levels[0][CTerrainFile::Index(ix, iy)];
    if (entry.flags & TerrainFlags::kEmpty)
        return false;
    constexpr RHXf32 kUnit = 1.0f / 32.0f;
    out->fx = px - fxFloor;
    out->fy = py - fyFloor;
    out->h00 = file.getHeight(ix, iy) * kUnit;
    out->h10 = file.getHeight(ix + 1, iy) * kUnit;
    out->h01 = file.getHeight(ix, iy + 1) * kUnit;
    out->h11 = file.getHeight(ix + 1, iy + 1) * kUnit;
    out->split = (entry.flags & TerrainFlags::kSplit) != 0;
    return true;
}

// The four triangle planes are all evaluated and one is picked: random query points would
// otherwise mispredict the triangle choice about every other time.
RHXf32 SampleHeight(const SquareSample& q)
{
    const RHXf32 gx = 1.0f - q.fx;
    const RHXf32 splitLower = q.h00 + (q.h10 - q.h00) * q.fx + (q.h11 - q.h10) * q.fy;
    const RHXf32 splitUpper = q.h00 + (q.h01 - q.h00) * q.fy + (q.h11 - q.h01) * q.fx;
    const RHXf32 otherLower = q.h10 + (q.h00 - q.h10) * gx + (q.h01 - q.h00) * q.fy;
    const RHXf32 otherUpper = q.h10 + (q.h01 - q.h11) * gx + (q.h11 - q.h10) * q.fy;
    const RHXf32 split = q.fx > q.fy ? splitLower : splitUpper;
    const RHXf32 other = gx > q.fy ? otherLower : otherUpper;
    return q.split ? split : other;
}

CPoint3F SampleNormal(const SquareSample& q, RHXf32 s, bool normalise)
{
    CPoint3F n;
    if (q.split)
        n = q.fx > q.fy ? CPoint3F{q.h00 - q.h10, q.h10 - q.h11, s} : CPoint3F{q.h01 - q.h11, q.h00 - q.h01, s};
    else
        n = q.fy < 1.0f - q.fx ? CPoint3F{q.h00 - q.h10, q.h00 - q.h01, s} : CPoint3F{q.h01 - q.h11, q.h10 - q.h11, s};
    if (normalise)
    {
        const RHXf32 len2 = n.x * n.x + n.y * n.y + n.z * n.z;
        if (std::fabs(len2) < 0.00001f)
            return {0.0f, 0.0f, 1.0f};
        const RHXf32 inv = 1.0f / std::sqrt(len2);
        n = {n.x * inv, n.y * inv, n.z * inv};
    }
    return n;
}

// The bitmap as 24-bit RGB, 256 texels square, with its mip chain.
bool PrepareMaterialBitmap(CGraphicImage& bitmap)
{
    if (bitmap.getFormat() != RGB && !bitmap.convertFormat(RGB))
        return false;
    if (bitmap.getWidth() != kMaterialTextureSize || bitmap.getHeight() != kMaterialTextureSize)
    {
        // Nearest texels of the source: the blender reads exactly 256 x 256.
        CGraphicImage scaled(kMaterialTextureSize, kMaterialTextureSize, false, RGB);
        const RHXu32 w = bitmap.getWidth(), h = bitmap.getHeight();
        if (w == 0 || h == 0)
            return false;
        for (RHXu32 y = 0; y < kMaterialTextureSize; ++y)
            for (RHXu32 x = 0; x < kMaterialTextureSize; ++x)
                std::memcpy(scaled.getAddress(x, y),
                            bitmap.getAddress(x * w / kMaterialTextureSize, y * h / kMaterialTextureSize), 3);
        bitmap.allocate(kMaterialTextureSize, kMaterialTextureSize, false, RGB);
        std::memcpy(bitmap.getBits(), scaled.getBits(), kMaterialTextureSize * kMaterialTextureSize * 3);
    }
    bitmap.buildMipLevels();
    return true;
}

void OnTerrainTextureEvent(RHXu32 eventCode, void* userData)
{
    static_cast<CTerrainObject*>(userData)->onTextureEvent(eventCode);
}

CTerrainObject* FindServerTerrain()
{
    CObjectBase* object =
        gStringTable ? ObjectRegistry::NameDictionary()->Find(gStringTable->Intern("Terrain")) : nullptr;
    auto* terrain = dynamic_cast<CTerrainObject*>(object);
    return terrain && !terrain->IsGhostObject() ? terrain : nullptr;
}

RHXf32 GetTerrainHeightFunction(CObjectBase*, RHXi32, const char** argv)
{
    RHXf32 x = 0.0f, y = 0.0f;
    if (std::sscanf(argv[1], "%f %f", &x, &y) != 2)
        return 0.0f;
    CTerrainObject* terrain = FindServerTerrain();
    if (!terrain)
        return 0.0f;
    const CPoint3F origin = terrain->GetWorldPosition();
    RHXf32 height = 0.0f;
    return terrain->getHeight(x - origin.x, y - origin.y, &height) ? height : 0.0f;
}

// A name with ".ter" appended when it has no extension or another one.
std::string TerrainFileName(const char* name)
{
    std::string path = name ? name : "";
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!hasExtension || strcasecmp(path.c_str() + dot, ".ter") != 0)
        path += ".ter";
    return path;
}

bool SaveMethod(CObjectBase* object, RHXi32, const char** argv)
{
    auto* terrain = static_cast<CTerrainObject*>(object);
    return terrain->saveFile(TerrainFileName(argv[2]).c_str());
}

void SetTextureScriptMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CTerrainFile* file = static_cast<CTerrainObject*>(object)->getFile())
        file->setTextureScript(argv[2]);
}

void SetHeightfieldScriptMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CTerrainFile* file = static_cast<CTerrainObject*>(object)->getFile())
        file->setHeightfieldScript(argv[2]);
}

const char* GetTextureScriptMethod(CObjectBase* object, RHXi32, const char**)
{
    CTerrainFile* file = static_cast<CTerrainObject*>(object)->getFile();
    return file ? file->getTextureScript() : "";
}

const char* GetHeightfieldScriptMethod(CObjectBase* object, RHXi32, const char**)
{
    CTerrainFile* file = static_cast<CTerrainObject*>(object)->getFile();
    return file ? file->getHeightfieldScript() : "";
}

constexpr const char* kClass = "CTerrainObject";
const CConsoleFunctionDecl gGetTerrainHeightDecl(nullptr, "getTerrainHeight", GetTerrainHeightFunction,
                                                 "(CPoint2I pos) - gets the terrain height at the specified position.",
                                                 2, 2);
const CConsoleFunctionDecl
    gSaveDecl(kClass, "save", SaveMethod,
              "(string fileName) - saves the terrain block's terrain file to the specified file name.", 3, 3);
const CConsoleFunctionDecl
    gSetTextureScriptDecl(kClass, "SetTextureScript", SetTextureScriptMethod,
                          "(string script) - sets the texture script associated with this terrain file.", 3, 3);
const CConsoleFunctionDecl
    gSetHeightfieldScriptDecl(kClass, "SetHeightfieldScript", SetHeightfieldScriptMethod,
                              "(string script) - sets the heightfield script associated with this terrain file.", 3, 3);
const CConsoleFunctionDecl gGetTextureScriptDecl(kClass, "GetTextureScript", GetTextureScriptMethod,
                                                 "() - gets the texture script associated with the terrain file.", 2,
                                                 2);
const CConsoleFunctionDecl
    gGetHeightfieldScriptDecl(kClass, "GetHeightfieldScript", GetHeightfieldScriptMethod,
                              "() - gets the heightfield script associated with the terrain file.", 2, 2);
} // namespace

// ---- Construction and fields ----

CTerrainObject::CTerrainObject()
{
    m_typeMask |= kTypeBits;
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
    std::fill(std::begin(m_materialProperties), std::end(m_materialProperties), -1);
}

CTerrainObject::~CTerrainObject()
{
    if (m_textureEventRegistered)
        CTextureManager::unregisterEventCallback(m_textureEventKey);
    m_fileRef.Release();
}

void CTerrainObject::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
    // The block places itself.
    CClassBase::RemoveField("position");
    CClassBase::AddField("detailTexture", TypeFilename, OBJECT_FIELD_OFFSET(CTerrainObject, m_detailTextureName));
    CClassBase::AddField("terrainFile", TypeFilename, OBJECT_FIELD_OFFSET(CTerrainObject, m_terrainFileName));
    CClassBase::AddField("bumpTexture", TypeFilename, OBJECT_FIELD_OFFSET(CTerrainObject, m_bumpTextureName));
    CClassBase::AddField("squareSize", TypeS32, OBJECT_FIELD_OFFSET(CTerrainObject, m_squareSize));
    CClassBase::AddField("emptySquares", TypeS32Vector, OBJECT_FIELD_OFFSET(CTerrainObject, m_emptySquares));
    CClassBase::AddField("bumpScale", TypeF32, OBJECT_FIELD_OFFSET(CTerrainObject, m_bumpScale));
    CClassBase::AddField("bumpOffset", TypeF32, OBJECT_FIELD_OFFSET(CTerrainObject, m_bumpOffset));
    CClassBase::AddField("zeroBumpScale", TypeS32, OBJECT_FIELD_OFFSET(CTerrainObject, m_zeroBumpScale));
}

void CTerrainObject::SetTerrainFileName(const char* path)
{
    m_terrainFileName = Interned(path);
}

void CTerrainObject::SetTextureNames(const char* detail, const char* bump)
{
    m_detailTextureName = Interned(detail);
    m_bumpTextureName = Interned(bump);
}

void CTerrainObject::SetBumpParameters(RHXf32 scale, RHXf32 offset, RHXi32 zeroScale)
{
    m_bumpScale = scale;
    m_bumpOffset = offset;
    m_zeroBumpScale = zeroScale;
}

// ---- Adding and removing ----

bool CTerrainObject::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    if (m_squareSize <= 0)
        m_squareSize = kDefaultSquareSize;
    SetPosition({-128.0f * RHXf32(m_squareSize), -128.0f * RHXf32(m_squareSize), 0.0f});
    const char* fileName = m_terrainFileName ? m_terrainFileName : "";
    CResourceEntry* entry = gResourceManager ? gResourceManager->Load(fileName, true) : nullptr;
    if (!entry || !dynamic_cast<CTerrainFile*>(entry->instance))
    {
        if (IsGhostObject())
            SetLastNetError("You are missing a file needed to Play this mission: %s", fileName);
        if (entry)
            gResourceManager->Release(entry);
        // Undo the base add (a server block leaves the ghost-always set).
        CRenderableObject::OnRemove();
        return false;
    }
    CResourceRef loaded(entry);
    attachFile(loaded);
    ResolveMaterialProperties();
    MakeGlobal();
    if (IsGhostObject())
    {
        if (m_fileCrc != entry->crc)
        {
            SetLastNetError("Your terrain file doesn't match the version that is running on the server.");
            m_fileRef.Release();
            m_file = nullptr;
            CRenderableObject::OnRemove();
            return false;
        }
        if (!Empty(m_detailTextureName))
            m_detailTextureRef.set(m_detailTextureName, TextureTerrain, false);
        if (!Empty(m_bumpTextureName))
        {
            m_bumpTextureRef.set(m_bumpTextureName, TextureTerrainHalved, false);
            if (m_bumpTextureRef.isNull() || m_bumpTextureRef.getGLName() == 0)
                Con::error("Error: missing bump map texture\n%s", m_bumpTextureName);
            else
                m_bumpTexture2Ref.set(m_bumpTextureName, TextureInvertedHalved, false);
        }
        m_lightMap = std::make_unique<CGraphicImage>(kLightMapSize, kLightMapSize, false, RGB5551);
        auto* texels = reinterpret_cast<RHXu16*>(m_lightMap->getBits());
        std::fill(texels, texels + kLightMapSize * kLightMapSize, kNeutralLight);
        TerrainRenderer::flushCache();
        if (!buildMaterialSet())
        {
            m_fileRef.Release();
            m_file = nullptr;
            CRenderableObject::OnRemove();
            return false;
        }
        if (!m_textureEventRegistered)
        {
            m_textureEventKey = CTextureManager::registerEventCallback(&OnTerrainTextureEvent, this);
            m_textureEventRegistered = true;
        }
        m_falloffTextureRef.set(kFalloffTexture, TextureInterface, true);
        AllocateVertexBuffer();
    }
    else
        m_fileCrc = entry->crc;
    AddToContainerAndScene();
    updateFlags();
    // `loaded` gives back the reference of the load; the attached handle keeps its own.
    return true;
}

void CTerrainObject::OnRemove()
{
    m_blender.reset();
    RemoveFromContainerAndScene();
    FreeVertexBuffer();
    TerrainRenderer::flushCache();
    if (m_textureEventRegistered)
    {
        CTextureManager::unregisterEventCallback(m_textureEventKey);
        m_textureEventRegistered = false;
    }
    CRenderableObject::OnRemove();
}

void CTerrainObject::ApplyTransform(const CMatrixF& matrix)
{
    CRenderableObject::ApplyTransform(matrix);
    SetRenderTransform(matrix);
}

void CTerrainObject::attachFile(const CResourceRef& file)
{
    m_fileRef = file;
    m_file = m_fileRef.Get<CTerrainFile>();
}

void CTerrainObject::ResolveMaterialProperties()
{
    CMaterialPropertyMap* map = CMaterialPropertyMap::find();
    for (RHXu32 slot = 0; slot < CTerrainFile::kMaterialSlots; ++slot)
    {
        const char* name = m_file ? m_file->materialNames[slot] : nullptr;
        if (Empty(name) || !map)
        {
            m_materialProperties[slot] = -1;
            continue;
        }
        if (std::strncmp(name, "terrain.", 8) == 0)
            name += 8;
        if (const char* slash = std::strrchr(name, '/'))
            name = slash + 1;
        m_materialProperties[slot] = map->getMapIndex(name);
    }
}

void CTerrainObject::MakeGlobal()
{
    CObjectDB* db = m_container;
    if (db)
        db->RemoveFromBins(this);
    SetGlobalBounds(true);
    SetObjectBox({{-kGlobalBox, -kGlobalBox, -kGlobalBox}, {kGlobalBox, kGlobalBox, kGlobalBox}});
    if (db)
        db->InsertIntoBins(this);
    SetObjectBox({{-kObjectBox, -kObjectBox, -kObjectBox}, {kObjectBox, kObjectBox, kObjectBox}});
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);
}

void CTerrainObject::AllocateVertexBuffer()
{
    if (m_vertexBuffer == -1 && gGLExtensionFlags.hasEXTVertexBuffer && GLActiveTable.glAllocateVertexBufferEXT)
        m_vertexBuffer = GLActiveTable.glAllocateVertexBufferEXT(kVertexBufferSize, kVertexBufferFormat, GL_TRUE);
}

void CTerrainObject::FreeVertexBuffer()
{
    if (m_vertexBuffer != -1 && gGLExtensionFlags.hasEXTVertexBuffer && GLActiveTable.glFreeVertexBufferEXT)
        GLActiveTable.glFreeVertexBufferEXT(m_vertexBuffer);
    m_vertexBuffer = -1;
}

void CTerrainObject::onTextureEvent(RHXu32 eventCode)
{
    if (eventCode == TextureEventZombify)
    {
        TerrainRenderer::flushCache();
        FreeVertexBuffer();
    }
    else if (eventCode == TextureEventResurrect)
        AllocateVertexBuffer();
}

// ---- Materials ----

bool CTerrainObject::buildMaterialSet()
{
    m_blender.reset();
    if (!m_file)
        return false;
    const RHXu32 n = m_file->materialCount();
    const RHXu8* maps[CTerrainFile::kMaterialSlots] = {};
    for (RHXu32 slot = 0; slot < n; ++slot)
        maps[slot] = m_file->getAlphaMap(slot);
    m_blender = std::make_unique<CTerrainBlender>(n, kBlendLevels, maps);
    const char* directory =
        m_fileRef.GetEntry() && m_fileRef.GetEntry()->directory ? m_fileRef.GetEntry()->directory : "";
    for (RHXu32 slot = 0; slot < n; ++slot)
    {
        const char* name = m_file->materialNames[slot];
        std::unique_ptr<CGraphicImage> bitmap(CTextureManager::loadBitmapFile(name));
        char path[kPathBuffer];
        if (!bitmap)
        {
            std::snprintf(path, sizeof(path), "%s/%s", directory, name);
            bitmap.reset(CTextureManager::loadBitmapFile(path));
            if (bitmap)
                m_file->materialNames[slot] = Interned(path);
        }
        if (!bitmap)
        {
            Con::error("Missing terrain texture: %s", path);
            std::snprintf(path, sizeof(path), "%s/%s", directory, "default");
            bitmap.reset(CTextureManager::loadBitmapFile(path));
        }
        if (!bitmap || !PrepareMaterialBitmap(*bitmap))
        {
            bitmap = std::make_unique<CGraphicImage>(kMaterialTextureSize, kMaterialTextureSize, false, RGB);
            std::memset(bitmap->getBits(), 0, kMaterialTextureSize * kMaterialTextureSize * 3);
            bitmap->buildMipLevels();
        }
        const RHXu8* levels[kBlendLevels] = {};
        for (RHXu32 k = 0; k < kBlendLevels && k < bitmap->getNumMipLevels(); ++k)
            levels[k] = bitmap->getBits(k);
        m_blender->AddSourceTexture(slot, levels);
    }
    // The blender reads the level-0 flags as one array of words.
    m_squareMaterials.resize(CTerrainFile::kVertexCount);
    for (RHXu32 i = 0; i < CTerrainFile::kVertexCount; ++i)
        m_squareMaterials[i] = m_file->levels[0][i].flags;
    m_blender->SetSquareMaterials(m_squareMaterials.data());
    return true;
}

bool CTerrainObject::rebuildMaterialSet()
{
    TerrainRenderer::flushCache();
    return buildMaterialSet();
}

RHXi32 CTerrainObject::addMaterial(const char* name)
{
    if (!m_file || Empty(name))
        return -1;
    for (RHXu32 slot = 0; slot < CTerrainFile::kMaterialSlots; ++slot)
        if (!Empty(m_file->materialNames[slot]) && strcasecmp(m_file->materialNames[slot], name) == 0)
            return RHXi32(slot);
    for (RHXu32 slot = 0; slot < CTerrainFile::kMaterialSlots; ++slot)
    {
        if (!Empty(m_file->materialNames[slot]))
            continue;
        m_file->materialNames[slot] = Interned(name);
        delete[] m_file->alphaMaps[slot];
        m_file->alphaMaps[slot] = new RHXu8[CTerrainFile::kVertexCount]();
        TerrainRenderer::flushCache();
        buildMaterialSet();
        return RHXi32(slot);
    }
    return -1;
}

void CTerrainObject::GetMaterialWeights(RHXi32 x, RHXi32 y, RHXu8* weights) const
{
    if (m_file)
        m_file->getAlphaValues(x, y, weights);
    else
        std::memset(weights, 0, CTerrainFile::kMaterialSlots);
}

RHXi32 CTerrainObject::getMaterialProperty(const CPoint3F& worldPoint) const
{
    if (!m_file || !CMaterialPropertyMap::find())
        return -1;
    const RHXf32 s = RHXf32(m_squareSize);
    const CPoint3F origin = GetWorldPosition();
    const RHXf32 vx = std::floor((worldPoint.x - origin.x + s / 2) / s);
    const RHXf32 vy = std::floor((worldPoint.y - origin.y + s / 2) / s);
    if (!std::isfinite(vx) || !std::isfinite(vy))
        return -1;
    RHXu8 alpha[CTerrainFile::kMaterialSlots];
    m_file->getAlphaValues(RHXi32(RHXi64(std::fmod(vx, 256.0f))), RHXi32(RHXi64(std::fmod(vy, 256.0f))), alpha);
    RHXu32 best = 0;
    for (RHXu32 slot = 1; slot < CTerrainFile::kMaterialSlots; ++slot)
        if (alpha[slot] > alpha[best])
            best = slot;
    return m_materialProperties[best];
}

bool CTerrainObject::saveFile(const char* path)
{
    return m_file && m_file->save(path);
}

void CTerrainObject::rebuildBlockRecord(RHXu32 bx, RHXu32 by)
{
    if (m_file)
        m_file->buildBlockRecord(bx & 63, by & 63);
}

void CTerrainObject::rebuildLevels()
{
    if (m_file)
        m_file->buildLevels();
}

// ---- Queries ----

bool CTerrainObject::getHeight(RHXf32 x, RHXf32 y, RHXf32* height) const
{
    SquareSample q;
    if (!m_file || m_squareSize <= 0 || !SampleSquare(*m_file, m_squareSize, x, y, &q))
        return false;
    *height = SampleHeight(q);
    return true;
}

bool CTerrainObject::getNormal(RHXf32 x, RHXf32 y, CPoint3F* normal, bool normalise) const
{
    SquareSample q;
    if (!m_file || m_squareSize <= 0 || !SampleSquare(*m_file, m_squareSize, x, y, &q))
        return false;
    *normal = SampleNormal(q, RHXf32(m_squareSize), normalise);
    return true;
}

bool CTerrainObject::getHeightAndNormal(RHXf32 x, RHXf32 y, CPoint3F* normal, RHXf32* height, bool normalise) const
{
    SquareSample q;
    if (!m_file || m_squareSize <= 0 || !SampleSquare(*m_file, m_squareSize, x, y, &q))
        return false;
    *height = SampleHeight(q);
    *normal = SampleNormal(q, RHXf32(m_squareSize), normalise);
    return true;
}

// ---- Empty squares and flags ----

void CTerrainObject::ApplyEmptyMasks()
{
    for (RHXu32 by = 0; by < CTerrainFile::kBlocksPerSide; ++by)
        for (RHXu32 bx = 0; bx < CTerrainFile::kBlocksPerSide; ++bx)
        {
            RHXu16 mask = 0;
            for (RHXu32 r = 0; r < 4; ++r)
                for (RHXu32 c = 0; c < 4; ++c)
                    if (m_file->squares[(by * 4 + r) * kSquares + bx * 4 + c].flags & CTerrainFile::kSquareEmpty)
                        mask |= RHXu16(1u << (r * 4 + c));
            m_file->blocks[by * CTerrainFile::kBlocksPerSide + bx].emptyMask = mask;
        }
}

void CTerrainObject::updateFlags()
{
    if (!m_file)
        return;
    ApplyEmptyMasks();
    // Level 0 from the squares, every level above from its four children.
    for (RHXu32 i = 0; i < CTerrainFile::kVertexCount; ++i)
    {
        TerrainLevelEntry& entry = m_file->levels[0][i];
        if (m_file->squares[i].flags & CTerrainFile::kSquareEmpty)
            entry.flags |= TerrainFlags::kEmpty;
        else
            entry.flags &= ~TerrainFlags::kEmpty;
    }
    for (RHXu32 k = 1; k < CTerrainFile::kLevelCount; ++k)
    {
        const RHXu32 side = kSquares >> k, childSide = side * 2;
        for (RHXu32 ey = 0; ey < side; ++ey)
            for (RHXu32 ex = 0; ex < side; ++ex)
            {
                bool all = true;
                for (RHXu32 c = 0; c < 4 && all; ++c)
                    all = (m_file->levels[k - 1][(ey * 2 + (c >> 1)) * childSide + ex * 2 + (c & 1)].flags &
                           TerrainFlags::kEmpty) != 0;
                TerrainLevelEntry& entry = m_file->levels[k][ey * side + ex];
                entry.flags = all ? entry.flags | TerrainFlags::kEmpty : entry.flags & ~TerrainFlags::kEmpty;
            }
    }
    const RHXf32 s = RHXf32(m_squareSize);
    for (RHXu32 y = 0; y < kSquares; ++y)
        for (RHXu32 x = 0; x < kSquares; ++x)
        {
            CPoint3F a, b;
            const bool ok = getNormal((x + 0.25f) * s, (y + 0.375f) * s, &a, true) &&
                            getNormal((x + 0.75f) * s, (y + 0.625f) * s, &b, true);
            if (!ok || a.z < kSteepNormalZ || b.z < kSteepNormalZ)
                m_file->levels[0][y * kSquares + x].flags |= TerrainFlags::kSteep;
        }
}

void CTerrainObject::packEmptySquares()
{
    m_emptySquares.Clear();
    if (!m_file)
        return;
    RHXu32 i = 0;
    while (i < CTerrainFile::kVertexCount)
    {
        if (!(m_file->squares[i].flags & CTerrainFile::kSquareEmpty))
        {
            ++i;
            continue;
        }
        const RHXu32 start = i;
        while (i < CTerrainFile::kVertexCount && (m_file->squares[i].flags & CTerrainFile::kSquareEmpty) &&
               i - start < kMaxRunLength)
            ++i;
        if (m_emptySquares.Count() == kMaxRuns)
        {
            Con::warn("CTerrainObject::packEmptySquares: More than %d run pairs encountered.  Extras will not persist.",
                      RHXi32(kMaxRuns));
            return;
        }
        m_emptySquares.PushBack(RHXi32(start + ((i - start) << 16)));
    }
}

bool CTerrainObject::unpackEmpties()
{
    if (!m_file)
        return false;
    for (TerrainSquareRecord& square : m_file->squares)
        square.flags &= RHXu8(~CTerrainFile::kSquareEmpty);
    for (RHXi32 run : m_emptySquares)
    {
        const RHXu32 start = RHXu32(run) & 0xFFFF, length = RHXu32(run) >> 16;
        for (RHXu32 i = 0; i < length; ++i)
        {
            if (start + i >= CTerrainFile::kVertexCount)
            {
                Con::error("CTerrainObject::unpackEmpties: invalid entry.");
                return false;
            }
            m_file->squares[start + i].flags |= CTerrainFile::kSquareEmpty;
        }
    }
    updateFlags();
    return true;
}

// ---- Ghost update ----

RHXu32 CTerrainObject::PackUpdate(CNetConn*, RHXu32 mask, RHXu32, CPacketStream* stream, RHXu32& remaining2)
{
    remaining2 = 0;
    const auto writeRuns = [&]
    {
        stream->WriteInt(m_emptySquares.Count(), 32);
        for (RHXi32 run : m_emptySquares)
            stream->WriteInt(RHXu32(run), 32);
    };
    if (stream->WriteFlag((mask & kInitialMask) != 0))
    {
        stream->WriteInt(m_fileCrc, 32);
        stream->WriteString(m_terrainFileName ? m_terrainFileName : "", kMaxStringLength);
        stream->WriteString(m_detailTextureName ? m_detailTextureName : "", kMaxStringLength);
        stream->WriteString(m_bumpTextureName ? m_bumpTextureName : "", kMaxStringLength);
        if (m_bumpScale <= 0.0f)
        {
            Con::error("Bump scale cannot be less than or equal to 0.  Setting to 0.0001.");
            m_bumpScale = kMinBumpScale;
        }
        WriteRawFloat(stream, m_bumpScale);
        WriteRawFloat(stream, m_bumpOffset);
        stream->WriteInt(RHXu32(m_zeroBumpScale), 32);
        stream->WriteInt(RHXu32(m_squareSize), 32);
        writeRuns();
    }
    else if (stream->WriteFlag((mask & kEmptiesMask) != 0))
        writeRuns();
    return 0;
}

namespace
{
// Reads a run list, refusing a count beyond the runs a square grid can hold or the stream holds.
bool ReadRuns(CPacketStream* stream, std::vector<RHXi32>& runs)
{
    const RHXu32 count = stream->ReadInt(32);
    if (stream->GetError())
        return false;
    const RHXi32 bitsLeft = stream->GetReadLimit() - stream->GetBitPosition();
    if (count > CTerrainObject::kMaxReceivedRuns || count > RHXu32(std::max(bitsLeft, 0)) / 32)
        return false;
    runs.resize(count);
    for (RHXi32& run : runs)
        run = RHXi32(stream->ReadInt(32));
    return !stream->GetError();
}
} // namespace

void CTerrainObject::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    CRenderableObject::UnpackUpdate(connection, stream);
    const auto fail = [] { SetLastNetError("%s", kBadUpdate); };
    std::vector<RHXi32> runs;
    if (stream->ReadFlag())
    {
        const RHXu32 crc = stream->ReadInt(32);
        char names[3][CPacketStream::kStringBufferBytes] = {};
        for (char* name : names)
            stream->ReadString(name);
        const RHXf32 bumpScale = ReadRawFloat(stream);
        const RHXf32 bumpOffset = ReadRawFloat(stream);
        const RHXi32 zeroBumpScale = RHXi32(stream->ReadInt(32));
        const RHXi32 squareSize = RHXi32(stream->ReadInt(32));
        if (stream->GetError() || squareSize <= 0 || !ReadRuns(stream, runs))
            return fail();
        for (const char* name : names)
            if (!IsRelativeResourcePath(name))
                return fail();
        m_fileCrc = crc;
        m_terrainFileName = Interned(names[0]);
        m_detailTextureName = Interned(names[1]);
        m_bumpTextureName = Interned(names[2]);
        m_bumpScale = bumpScale;
        m_bumpOffset = bumpOffset;
        m_zeroBumpScale = zeroBumpScale;
        m_squareSize = squareSize;
        m_emptySquares.Clear();
        for (RHXi32 run : runs)
            m_emptySquares.PushBack(run);
        return;
    }
    if (stream->GetError())
        return fail();
    if (!stream->ReadFlag())
    {
        if (stream->GetError())
            fail();
        return;
    }
    if (!ReadRuns(stream, runs))
        return fail();
    m_emptySquares.Clear();
    for (RHXi32 run : runs)
        m_emptySquares.PushBack(run);
    if (m_file)
        unpackEmpties();
}

// ---- Rendering hooks ----

bool CTerrainObject::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (!EnterTraversal(state, stateKey))
        return false;
    if (!state->m_noZoneTests && !state->IsObjectRendered(this))
        return false;
    auto* image = new CSceneGraphState;
    image->object = this;
    image->isTranslucent = 0;
    image->sortKind = ImageTerrain;
    state->InsertRenderImage(image);
    return false;
}

void CTerrainObject::RenderObject(CSceneTraversalState*, CSceneGraphState*)
{
    // The terrain renderer draws the block from its blend set, light map and summaries; it is not
    // built yet, so the block draws nothing of its own.
}

// ---- Renderer helpers ----

RHXu32 terrainLightMask(const TerrainLevelEntry& entry, RHXu32 k, RHXi32 x, RHXi32 y, RHXu32 candidates,
                        RHXf32 squareSize, const CPoint2F& origin, const TerrainLight* lights)
{
    const RHXf32 minX = RHXf32(x) * squareSize + origin.x, minY = RHXf32(y) * squareSize + origin.y;
    const RHXf32 extent = RHXf32(RHXu32(squareSize) << k);
    const RHXf32 lo[3] = {minX, minY, entry.minHeight / 32.0f};
    const RHXf32 hi[3] = {minX + extent, minY + extent, entry.maxHeight / 32.0f};
    RHXu32 result = 0;
    for (RHXu32 i = 0; i < 32; ++i)
    {
        if (!(candidates & (1u << i)))
            continue;
        const RHXf32 p[3] = {lights[i].position.x, lights[i].position.y, lights[i].position.z};
        RHXf32 d2 = 0.0f;
        for (RHXu32 a = 0; a < 3; ++a)
        {
            const RHXf32 d = p[a] < lo[a] ? lo[a] - p[a] : p[a] > hi[a] ? p[a] - hi[a] : 0.0f;
            d2 += d * d;
        }
        if (d2 < lights[i].radius * lights[i].radius)
            result |= 1u << i;
    }
    return result;
}

RHXu16 terrainPackColor(RHXf32 r, RHXf32 g, RHXf32 b)
{
    // A negative component would spill into the field below it: each is clamped to 0..1.
    const auto field = [](RHXf32 c) { return RHXu32(std::clamp(std::isnan(c) ? 0.0f : c, 0.0f, 1.0f) * 31.0f); };
    return RHXu16(1u | (field(r) << 1) | (field(g) << 6) | (field(b) << 11));
}
