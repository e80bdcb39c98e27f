// Texture manager: the texture cache, the bitmap file search, GL uploads and context-change rebuilds.
#include "Graphics/GrafX/TextureManager.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GLLog.h"
#include "Graphics/GrafX/GraphicsQuality.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"

bool UseReducedTexture = false;

namespace
{
struct EventCallback
{
    TextureEventCallback callback;
    void* userData;
    RHXu32 key;
};

struct ManagerState
{
    CTextureEntry listHead; // circular list of all entries; next of the head is the newest
    CTextureEntry** buckets = nullptr;
    RHXu32 entryCount = 0;
    std::vector<EventCallback> callbacks;
    RHXu32 nextKey = 0;
    bool zombified = false;
    bool resurrecting = false;
    char searchBuffer[CTextureManager::kSearchBufferSize] = {};
    CChunkedTexture* chunked = nullptr;
    bool (*isActive)() = nullptr;
};

ManagerState gState;

// The extension lists of the search; "" is the bare name.
const char* const kNormalExtensions[] = {"", ".jpg", ".png", ".gif", ".bmp", ""};
const char* const kPalettedExtensions[] = {"", ".bm8", ".bmp", ".jpg", ".png", ".gif"};
constexpr RHXu32 kLongestExtension = 4;

// Internal formats replaced when 16-bit textures are forced, ended by a marker row.
const GLint kForced16Bit[][2] = {{GL_RGB, GL_RGB5}, {GL_RGBA, GL_RGBA4}, {0, 0}};

bool ApplicationActive()
{
    return !gState.isActive || gState.isActive();
}

// GL textures are made and deleted only while the application is active or a resurrect runs.
bool MayTouchGL()
{
    return (ApplicationActive() || gState.resurrecting) && GLActiveTable.glGenTextures;
}

RHXu32 BucketOf(const char* interned)
{
    return RHXu32((reinterpret_cast<std::uintptr_t>(interned) / 4) % CTextureManager::kHashBuckets);
}

RHXu32 NextPowerOfTwo(RHXu32 value)
{
    RHXu32 p = 1;
    while (p < value && p < 0x80000000u)
        p <<= 1;
    return p;
}

bool IsPowerOfTwo(RHXu32 value)
{
    return value && (value & (value - 1)) == 0;
}

bool KeepsMipChainOut(RHXu32 type)
{
    return type == TextureInterface || type == TextureKeepBitmap || type == TextureOwnerUpload;
}

void DeleteGLNames(CTextureEntry* entry)
{
    GLuint names[2];
    GLsizei count = 0;
    if (entry->glName)
        names[count++] = entry->glName;
    if (entry->reducedGLName)
        names[count++] = entry->reducedGLName;
    if (count && MayTouchGL() && GLActiveTable.glDeleteTextures)
        GLActiveTable.glDeleteTextures(count, names);
    entry->glName = 0;
    entry->reducedGLName = 0;
}

struct UploadFormat
{
    GLenum format;
    GLenum type;
    GLint internalFormat;
};

UploadFormat FormatOf(RHXu32 graphicFormat)
{
    UploadFormat f;
    switch (graphicFormat)
    {
    case Palettised:
        f = {GL_COLOR_INDEX, GL_UNSIGNED_BYTE, GL_COLOR_INDEX8_EXT};
        break;
    // GL_INTENSITY is an internal format only: the bytes go up as luminance and are stored as
    // intensity.
    case Intensity:
        f = {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_INTENSITY};
        break;
    case RGBA:
        f = {GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA};
        break;
    case Alpha:
        f = {GL_ALPHA, GL_UNSIGNED_BYTE, GL_ALPHA};
        break;
    case RGB16:
    case RGB5551:
        f = {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGB5_A1};
        break;
    case Luminance:
        f = {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_LUMINANCE};
        break;
    case RGB:
    default:
        f = {GL_RGB, GL_UNSIGNED_BYTE, GL_RGB};
        break;
    }
    if (gGLConfig.force16BitTexture)
        for (RHXu32 i = 0; kForced16Bit[i][0]; ++i)
            if (kForced16Bit[i][0] == f.internalFormat)
                f.internalFormat = kForced16Bit[i][1];
    return f;
}

// A palettised image where the driver has no paletted textures: every level expanded to RGB, or
// to RGBA when the palette carries alpha. Null when the image has no palette.
CGraphicImage* ExpandPalette(const CGraphicImage& source)
{
    const CGraphicPalette* palette = source.getPalette();
    if (!palette)
        return nullptr;
    const bool alpha = palette->m_kind != 0;
    auto* out = new CGraphicImage(source.getWidth(), source.getHeight(), source.getNumMipLevels() > 1,
                                  alpha ? RGBA : RGB);
    const RHXu32 levels = std::min(out->getNumMipLevels(), source.getNumMipLevels());
    for (RHXu32 level = 0; level < levels; ++level)
    {
        const RHXu8* in = source.getBits(level);
        RHXu8* dst = out->getBits(level);
        const RHXu32 pixels = source.getWidth(level) * source.getHeight(level);
        for (RHXu32 p = 0; p < pixels; ++p)
        {
            const RHXu8* e = palette->getEntry(in[p]);
            *dst++ = e[0];
            *dst++ = e[1];
            *dst++ = e[2];
            if (alpha)
                *dst++ = e[3];
        }
    }
    return out;
}

// The image that goes up to GL: the bitmap itself, or a copy padded to powers of two (0xFF
// bytes outside the bitmap), or an expansion of a palettised image the driver cannot take.
class UploadImage
{
  public:
    UploadImage(CGraphicImage* bitmap)
    {
        m_image = bitmap;
        if (bitmap->getFormat() == Palettised && !GraphicsQuality::palettedTexturesUsable())
        {
            m_expanded.reset(ExpandPalette(*bitmap));
            if (m_expanded)
                m_image = m_expanded.get();
        }
        const RHXu32 w = m_image->getWidth(), h = m_image->getHeight();
        if (!IsPowerOfTwo(w) || !IsPowerOfTwo(h))
        {
            // The copy pads level 0; an image that had a chain gets one built from the padded
            // level so that its mipmapped filter has every level it samples.
            const bool chain = m_image->getNumMipLevels() > 1;
            m_padded = std::make_unique<CGraphicImage>(NextPowerOfTwo(w), NextPowerOfTwo(h), false,
                                                       m_image->getFormat());
            const RHXu32 rowBytes = w * m_image->getBytesPerPixel();
            const RHXu32 paddedRow = m_padded->getWidth() * m_padded->getBytesPerPixel();
            for (RHXu32 y = 0; y < h; ++y)
                std::memcpy(m_padded->getBits() + y * paddedRow, m_image->getBits() + y * rowBytes, rowBytes);
            if (m_image->getPalette())
            {
                auto* palette = new CGraphicPalette();
                palette->m_kind = m_image->getPalette()->m_kind;
                std::memcpy(palette->m_entries, m_image->getPalette()->m_entries, sizeof(palette->m_entries));
                m_padded->setPalette(palette);
            }
            if (chain)
                m_padded->buildMipLevels();
            m_image = m_padded.get();
        }
    }
    CGraphicImage* operator->() const { return m_image; }
    CGraphicImage* get() const { return m_image; }

  private:
    CGraphicImage* m_image;
    std::unique_ptr<CGraphicImage> m_expanded;
    std::unique_ptr<CGraphicImage> m_padded;
};

void SetColorTable(const CGraphicImage& image)
{
    const CGraphicPalette* palette = image.getPalette();
    if (image.getFormat() != Palettised || !palette || !GLActiveTable.glColorTableEXT)
        return;
    GLActiveTable.glColorTableEXT(GL_TEXTURE_2D, palette->m_kind ? GL_RGBA : GL_RGB, 256, GL_RGBA,
                                  GL_UNSIGNED_BYTE, palette->m_entries);
}

void SetWrap(bool clamp)
{
    const GLint wrap = clamp ? (GraphicsQuality::edgeClampAvailable() ? GL_CLAMP_TO_EDGE : GL_CLAMP) : GL_REPEAT;
    GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void SetAnisotropy()
{
    if (GraphicsQuality::anisotropicFilterAvailable())
        GLActiveTable.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                                      GraphicsQuality::maxAnisotropy() * GraphicsQuality::getAnisotropy() + 1.0f);
}

GLint MipmappedFilter()
{
    return GraphicsQuality::getTrilinear() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

// glTexImage2D (or glTexSubImage2D) of the image's levels from..last as GL levels 0 onwards.
void UploadLevels(const CGraphicImage& image, RHXu32 from, RHXu32 last, bool sub)
{
    const UploadFormat f = FormatOf(image.getFormat());
    GLActiveTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (RHXu32 level = from; level <= last; ++level)
    {
        const GLint glLevel = GLint(level - from);
        if (sub)
            GLActiveTable.glTexSubImage2D(GL_TEXTURE_2D, glLevel, 0, 0, image.getWidth(level), image.getHeight(level),
                                          f.format, f.type, image.getBits(level));
        else
            GLActiveTable.glTexImage2D(GL_TEXTURE_2D, glLevel, f.internalFormat, image.getWidth(level),
                                       image.getHeight(level), 0, f.format, f.type, image.getBits(level));
    }
}

bool HasReducedTexture(RHXu32 type)
{
    return type == TextureWorld || type == TextureDetailC;
}

// Where the search tries next: a/b/c/stone becomes a/b/stone; false when the directory left
// holds fewer than two "/".
bool WalkUp(char* path)
{
    char* lastSlash = std::strrchr(path, '/');
    if (!lastSlash)
        return false;
    *lastSlash = 0;
    RHXu32 slashes = 0;
    for (const char* p = path; *p; ++p)
        slashes += *p == '/';
    if (slashes < 2)
    {
        *lastSlash = '/';
        return false;
    }
    char fileName[CTextureManager::kSearchBufferSize];
    std::strcpy(fileName, lastSlash + 1);
    char* parentSlash = std::strrchr(path, '/');
    parentSlash[1] = 0;
    std::strcat(path, fileName);
    return true;
}

void BuildTiles(CChunkedTexture* chunk, const CGraphicImage& source)
{
    const RHXu32 tileCount = chunk->columns * chunk->rows;
    delete[] chunk->tiles;
    chunk->tiles = new CTextureRef[tileCount];
    const RHXu32 bpp = source.getBytesPerPixel();
    for (RHXu32 row = 0; row < chunk->rows; ++row)
        for (RHXu32 column = 0; column < chunk->columns; ++column)
        {
            const RHXu32 x0 = column * CChunkedTexture::kTileSize, y0 = row * CChunkedTexture::kTileSize;
            const RHXu32 w = std::min(CChunkedTexture::kTileSize, chunk->width - x0);
            const RHXu32 h = std::min(CChunkedTexture::kTileSize, chunk->height - y0);
            auto* tile = new CGraphicImage(w, h, false, source.getFormat());
            for (RHXu32 y = 0; y < h; ++y)
                std::memcpy(tile->getBits() + y * w * bpp,
                            source.getBits() + ((y0 + y) * source.getWidth() + x0) * bpp, w * bpp);
            if (source.getPalette())
            {
                auto* palette = new CGraphicPalette(*source.getPalette());
                tile->setPalette(palette);
            }
            chunk->getTile(column, row)->set(nullptr, tile, TextureInterface, true);
        }
}

void FreeTiles(CChunkedTexture* chunk)
{
    delete[] chunk->tiles;
    chunk->tiles = nullptr;
}

void SetChunkSize(CChunkedTexture* chunk, const CGraphicImage& bitmap)
{
    chunk->width = bitmap.getWidth();
    chunk->height = bitmap.getHeight();
    chunk->columns = (chunk->width + CChunkedTexture::kTileSize - 1) / CChunkedTexture::kTileSize;
    chunk->rows = (chunk->height + CChunkedTexture::kTileSize - 1) / CChunkedTexture::kTileSize;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CTextureRef

CTextureRef::CTextureRef(const char* name, RHXu32 type, bool clamp)
{
    hold(CTextureManager::loadTexture(name, type, clamp));
}

CTextureRef::CTextureRef(const char* name, CGraphicImage* bitmap, RHXu32 type, bool clamp)
{
    hold(CTextureManager::createTexture(name, bitmap, type, clamp));
}

CTextureRef::CTextureRef(const CTextureRef& other)
{
    hold(other.m_entry);
}

CTextureRef& CTextureRef::operator=(const CTextureRef& other)
{
    assign(other);
    return *this;
}

void CTextureRef::hold(CTextureEntry* entry)
{
    m_entry = entry;
    addRef();
}

void CTextureRef::assign(const CTextureRef& other)
{
    if (other.m_entry == m_entry)
        return;
    CTextureEntry* entry = other.m_entry;
    release();
    hold(entry);
}

bool CTextureRef::set(const char* name, RHXu32 type, bool clamp)
{
    CTextureEntry* entry = CTextureManager::loadTexture(name, type, clamp);
    if (entry != m_entry)
    {
        release();
        hold(entry);
    }
    return m_entry != nullptr;
}

bool CTextureRef::set(const char* name, CGraphicImage* bitmap, RHXu32 type, bool clamp)
{
    CTextureEntry* entry = CTextureManager::createTexture(name, bitmap, type, clamp);
    if (entry != m_entry)
    {
        release();
        hold(entry);
    }
    return m_entry != nullptr;
}

void CTextureRef::addRef()
{
    if (m_entry)
        ++m_entry->refCount;
}

void CTextureRef::release()
{
    if (!m_entry)
        return;
    if (--m_entry->refCount <= 0)
        CTextureManager::freeEntry(m_entry);
    m_entry = nullptr;
}

RHXu32 CTextureRef::getGLName() const
{
    if (!m_entry)
        return 0;
    if (UseReducedTexture && m_entry->reducedGLName)
        return m_entry->reducedGLName;
    return m_entry->glName;
}

void CTextureRef::setFilterNearest()
{
    if (!m_entry)
        return;
    m_entry->nearest = 1;
    if (m_entry->glName && GLActiveTable.glBindTexture)
    {
        GLActiveTable.glBindTexture(GL_TEXTURE_2D, m_entry->glName);
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
}

void CTextureRef::setClamp(bool clamp)
{
    if (!m_entry)
        return;
    m_entry->clamp = clamp;
    if (!GLActiveTable.glBindTexture)
        return;
    for (RHXu32 name : {m_entry->glName, m_entry->reducedGLName})
        if (name)
        {
            GLActiveTable.glBindTexture(GL_TEXTURE_2D, name);
            SetWrap(clamp);
        }
}

void CTextureRef::refresh()
{
    if (m_entry)
        CTextureManager::uploadTexture(m_entry);
}

void CTextureRef::refreshFrom(CGraphicImage* bitmap)
{
    if (m_entry)
        CTextureManager::uploadTextureFrom(m_entry, bitmap);
}

// ---------------------------------------------------------------------------------------------
// CTextureManager

void CTextureManager::init()
{
    if (gState.buckets)
        return;
    gState.listHead.next = gState.listHead.previous = &gState.listHead;
    gState.buckets = new CTextureEntry*[kHashBuckets]();
    gState.entryCount = 0;
    gState.zombified = false;
    gState.resurrecting = false;
    if (Con::isActive())
        bindConsoleVariables();
}

void CTextureManager::bindConsoleVariables()
{
    Con::bindVariable("Config::OpenGL::force16BitTexture", TypeBool, &gGLConfig.force16BitTexture);
    Con::bindVariable("Config::OpenGL::forcePalettedTexture", TypeBool, &gGLConfig.forcePalettedTexture);
}

void CTextureManager::releaseAll()
{
    if (!gState.buckets)
        return;
    for (CTextureEntry* e = firstEntry(); e; e = e->next == &gState.listHead ? nullptr : e->next)
    {
        DeleteGLNames(e);
        delete e->bitmap;
        e->bitmap = nullptr;
    }
}

void CTextureManager::destroy()
{
    if (!gState.buckets)
        return;
    while (gState.chunked)
        destroyChunkedTexture(gState.chunked);
    while (CTextureEntry* e = firstEntry())
        freeEntry(e);
    delete[] gState.buckets;
    gState.buckets = nullptr;
    gState.callbacks.clear();
    gState.nextKey = 0;
    gState.zombified = false;
}

CTextureEntry* CTextureManager::firstEntry()
{
    if (!gState.buckets || gState.listHead.next == &gState.listHead)
        return nullptr;
    return gState.listHead.next;
}

RHXu32 CTextureManager::entryCount()
{
    return gState.entryCount;
}

bool CTextureManager::isInitialized()
{
    return gState.buckets != nullptr;
}

bool CTextureManager::isZombified()
{
    return gState.zombified;
}

void CTextureManager::setApplicationActiveSource(bool (*isActive)())
{
    gState.isActive = isActive;
}

CTextureEntry* CTextureManager::findEntry(const char* internedName, RHXu32 type, bool clamp)
{
    if (!internedName || !gState.buckets)
        return nullptr;
    for (CTextureEntry* e = gState.buckets[BucketOf(internedName)]; e; e = e->hashNext)
        if (e->name == internedName && e->type == type && bool(e->clamp) == clamp)
            return e;
    return nullptr;
}

void CTextureManager::insertEntry(CTextureEntry* entry)
{
    entry->next = gState.listHead.next;
    entry->previous = &gState.listHead;
    gState.listHead.next->previous = entry;
    gState.listHead.next = entry;
    if (entry->name)
    {
        CTextureEntry*& bucket = gState.buckets[BucketOf(entry->name)];
        entry->hashNext = bucket;
        bucket = entry;
    }
    ++gState.entryCount;
}

void CTextureManager::unlinkEntry(CTextureEntry* entry)
{
    entry->previous->next = entry->next;
    entry->next->previous = entry->previous;
    entry->next = entry->previous = nullptr;
    if (entry->name)
        for (CTextureEntry** link = &gState.buckets[BucketOf(entry->name)]; *link; link = &(*link)->hashNext)
            if (*link == entry)
            {
                *link = entry->hashNext;
                break;
            }
    entry->hashNext = nullptr;
    --gState.entryCount;
}

void CTextureManager::freeEntry(CTextureEntry* entry)
{
    DeleteGLNames(entry);
    delete entry->bitmap;
    entry->bitmap = nullptr;
    unlinkEntry(entry);
    delete entry;
}

CTextureEntry* CTextureManager::loadTexture(const char* name, RHXu32 type, bool clamp)
{
    if (!name || !gState.buckets || !gStringTable)
        return nullptr;
    if (std::strlen(name) + kLongestExtension >= kSearchBufferSize)
    {
        GLLogWarning("Texture name too long (at most %u characters): %.64s...", kSearchBufferSize - kLongestExtension - 1,
                     name);
        return nullptr;
    }
    const char* interned = gStringTable->Intern(name);
    if (CTextureEntry* hit = findEntry(interned, type, clamp))
        return hit;
    CGraphicImage* bitmap = loadBitmapFile(name);
    if (!bitmap)
        return nullptr;
    return createTexture(interned, bitmap, type, clamp);
}

CGraphicImage* CTextureManager::loadBitmapFile(const char* name)
{
    if (!name || !gResourceManager)
        return nullptr;
    const RHXu32 length = RHXu32(std::strlen(name));
    if (length + kLongestExtension >= kSearchBufferSize)
        return nullptr;
    char* path = gState.searchBuffer;
    std::memcpy(path, name, length + 1);
    const bool paletted = gGLConfig.forcePalettedTexture && GraphicsQuality::palettedTexturesUsable();
    const char* const* extensions = paletted ? kPalettedExtensions : kNormalExtensions;
    const RHXu32 extensionCount = 6;
    for (;;)
    {
        const RHXu32 baseLength = RHXu32(std::strlen(path));
        for (RHXu32 i = 0; i < extensionCount; ++i)
        {
            std::strcpy(path + baseLength, extensions[i]);
            CVFileBase* instance = gResourceManager->CreateInstance(path);
            if (auto* image = dynamic_cast<CGraphicImage*>(instance))
                return image;
            delete instance;
        }
        path[baseLength] = 0;
        if (!WalkUp(path))
            return nullptr;
    }
}

CTextureEntry* CTextureManager::createTexture(const char* name, CGraphicImage* bitmap, RHXu32 type, bool clamp)
{
    // Type 3 keeps its bitmap and uploads it as it is: only registration makes such entries.
    if (type == TextureRegistered)
        return registerTexture(name, bitmap, clamp);
    if (!bitmap || !gState.buckets || type >= TextureTypeCount || bitmap->getNumMipLevels() == 0)
    {
        if (type != TextureTerrainOwned)
            delete bitmap;
        return nullptr;
    }

    // 1. Terrain source transforms of level 0.
    if (type == TextureInvertedHalved || type == TextureTerrainHalved)
    {
        RHXu8* bits = bitmap->getBits();
        const RHXu32 bytes = bitmap->getWidth() * bitmap->getHeight() * bitmap->getBytesPerPixel();
        for (RHXu32 i = 0; i < bytes; ++i)
        {
            RHXu8 v = bits[i];
            if (type == TextureInvertedHalved)
                v = RHXu8(255 - v);
            bits[i] = RHXu8(v >> 1);
        }
    }

    // 2. The cached entry of the key, refreshed, or a new one.
    const char* interned = name && gStringTable ? gStringTable->Intern(name) : nullptr;
    CTextureEntry* entry = interned ? findEntry(interned, type, clamp) : nullptr;
    if (entry)
    {
        if (entry->bitmap != bitmap)
            delete entry->bitmap;
        entry->bitmap = nullptr;
        DeleteGLNames(entry);
    }
    else
    {
        entry = new CTextureEntry();
        entry->type = type;
        entry->name = interned;
        insertEntry(entry);
    }

    // 3. Sizes.
    entry->bitmap = bitmap;
    entry->bitmapWidth = bitmap->getWidth();
    entry->bitmapHeight = bitmap->getHeight();
    entry->paddedWidth = NextPowerOfTwo(entry->bitmapWidth);
    entry->paddedHeight = NextPowerOfTwo(entry->bitmapHeight);
    entry->clamp = clamp;

    // 4. Mip chain.
    const bool palettised = bitmap->getFormat() == Palettised;
    bool buildChain;
    switch (type)
    {
    case TextureTerrainHalved:
    case TextureTerrain:
        buildChain = true;
        break;
    case TextureInterface:
    case TextureKeepBitmap:
    case TextureOwnerUpload:
    case TextureTerrainOwned:
        buildChain = false;
        break;
    default:
        buildChain = !palettised;
        break;
    }
    if (buildChain)
        bitmap->buildMipLevels(type == TextureClearedBorder);

    // 5. Levels skipped by the texture detail.
    RHXu32 skip = 0;
    const RHXu32 levels = bitmap->getNumMipLevels();
    const bool detailType = !(KeepsMipChainOut(type) || type == TextureTerrainOwned || type == TextureTerrainHalved ||
                              type == TextureInvertedHalved || type == TextureTerrain);
    if (levels > 1 && detailType)
    {
        const RHXi32 detail = type == TextureDetailB   ? GraphicsQuality::getTextureDetailB()
                              : type == TextureDetailC ? GraphicsQuality::getTextureDetailC()
                                                       : GraphicsQuality::getTextureDetailA();
        skip = std::min<RHXu32>(RHXu32(detail), levels - 1);
    }
    entry->uploadWidth = std::max<RHXu32>(entry->bitmapWidth >> skip, 1);
    entry->uploadHeight = std::max<RHXu32>(entry->bitmapHeight >> skip, 1);

    // 6. GL texture.
    if (type != TextureOwnerUpload)
        createGLTexture(bitmap, clamp, skip, type, entry);

    // 7. What becomes of the bitmap.
    if (type == TextureTerrainOwned)
        entry->bitmap = nullptr;
    else if (type != TextureKeepBitmap && type != TextureOwnerUpload)
    {
        delete entry->bitmap;
        entry->bitmap = nullptr;
    }
    return entry;
}

CTextureEntry* CTextureManager::registerTexture(const char* name, CGraphicImage* bitmap, bool clamp)
{
    if (!bitmap || !gState.buckets || bitmap->getNumMipLevels() == 0)
    {
        delete bitmap;
        return nullptr;
    }
    const char* interned = name && gStringTable ? gStringTable->Intern(name) : nullptr;
    CTextureEntry* entry = interned ? findEntry(interned, TextureRegistered, clamp) : nullptr;
    if (entry)
    {
        if (entry->bitmap != bitmap)
            delete entry->bitmap;
        DeleteGLNames(entry);
    }
    else
    {
        entry = new CTextureEntry();
        entry->type = TextureRegistered;
        entry->name = interned;
        insertEntry(entry);
    }
    entry->bitmap = bitmap;
    entry->clamp = clamp;
    entry->bitmapWidth = bitmap->getWidth();
    entry->bitmapHeight = bitmap->getHeight();
    entry->paddedWidth = entry->uploadWidth = NextPowerOfTwo(entry->bitmapWidth);
    entry->paddedHeight = entry->uploadHeight = NextPowerOfTwo(entry->bitmapHeight);
    createGLTexture(bitmap, clamp, 0, TextureRegistered, entry);
    return entry;
}

bool CTextureManager::createGLTexture(CGraphicImage* bitmap, bool clamp, RHXu32 firstLevel, RHXu32 type,
                                      CTextureEntry* entry)
{
    if (!bitmap || !entry || !MayTouchGL())
        return false;
    GLuint name = 0;
    GLActiveTable.glGenTextures(1, &name);
    entry->glName = name;
    GLActiveTable.glBindTexture(GL_TEXTURE_2D, name);

    const UploadImage image(bitmap);
    const RHXu32 lastLevel = image->getNumMipLevels() - 1;
    firstLevel = std::min(firstLevel, lastLevel);
    const bool levelZeroOnly = KeepsMipChainOut(type);
    SetColorTable(*image.get());
    UploadLevels(*image.get(), firstLevel, levelZeroOnly ? firstLevel : lastLevel, false);

    // Filters follow the bitmap's own level count.
    const bool mipmapped = bitmap->getNumMipLevels() > 1 && !levelZeroOnly;
    if (entry->nearest)
    {
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    else
    {
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLint minFilter = GL_LINEAR;
        if (mipmapped)
            minFilter = (type == TextureTerrainHalved || type == TextureInvertedHalved) ? GL_LINEAR_MIPMAP_LINEAR
                                                                                          : MipmappedFilter();
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        if (mipmapped)
            SetAnisotropy();
    }
    // A chain cut short by the skip or the ten-level table still samples completely.
    if (!levelZeroOnly)
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(lastLevel - firstLevel));
    else
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    SetWrap(clamp);

    if (HasReducedTexture(type) && lastLevel >= firstLevel + kReducedLevelSkip + 1)
    {
        const RHXu32 from = firstLevel + kReducedLevelSkip;
        GLuint reduced = 0;
        GLActiveTable.glGenTextures(1, &reduced);
        entry->reducedGLName = reduced;
        GLActiveTable.glBindTexture(GL_TEXTURE_2D, reduced);
        SetColorTable(*image.get());
        UploadLevels(*image.get(), from, lastLevel, false);
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MipmappedFilter());
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(lastLevel - from));
        SetAnisotropy();
        SetWrap(clamp);
    }
    return entry->glName != 0;
}

void CTextureManager::uploadTexture(CTextureEntry* entry)
{
    if (entry)
        uploadTextureFrom(entry, entry->bitmap);
}

void CTextureManager::uploadTextureFrom(CTextureEntry* entry, CGraphicImage* bitmap)
{
    if (!entry || !bitmap || bitmap->getNumMipLevels() == 0 || !MayTouchGL())
        return;
    if (!entry->glName)
    {
        GLuint name = 0;
        GLActiveTable.glGenTextures(1, &name);
        entry->glName = name;
        // A texture made here has no storage yet: give it the levels first.
        GLActiveTable.glBindTexture(GL_TEXTURE_2D, name);
        const UploadImage image(bitmap);
        const RHXu32 last = KeepsMipChainOut(entry->type) ? 0 : image->getNumMipLevels() - 1;
        SetColorTable(*image.get());
        UploadLevels(*image.get(), 0, last, false);
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(last));
        GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                      last ? MipmappedFilter() : GL_LINEAR);
        SetWrap(entry->clamp);
    }
    else
    {
        GLActiveTable.glBindTexture(GL_TEXTURE_2D, entry->glName);
        const UploadImage image(bitmap);
        const RHXu32 last = KeepsMipChainOut(entry->type) ? 0 : image->getNumMipLevels() - 1;
        SetColorTable(*image.get());
        UploadLevels(*image.get(), 0, last, true);
    }

    if (!HasReducedTexture(entry->type))
        return;
    const UploadImage image(bitmap);
    const RHXu32 levels = image->getNumMipLevels();
    if (levels > kReducedLevelSkip)
    {
        const bool fresh = entry->reducedGLName == 0;
        if (fresh)
        {
            GLuint reduced = 0;
            GLActiveTable.glGenTextures(1, &reduced);
            entry->reducedGLName = reduced;
        }
        GLActiveTable.glBindTexture(GL_TEXTURE_2D, entry->reducedGLName);
        SetColorTable(*image.get());
        UploadLevels(*image.get(), kReducedLevelSkip, levels - 1, !fresh);
        if (fresh)
        {
            GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1 - kReducedLevelSkip));
            GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            GLActiveTable.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MipmappedFilter());
            SetWrap(entry->clamp);
        }
    }
    else if (entry->reducedGLName)
    {
        GLuint reduced = entry->reducedGLName;
        GLActiveTable.glDeleteTextures(1, &reduced);
        entry->reducedGLName = 0;
    }
}

void CTextureManager::zombify()
{
    if (gState.zombified || !gState.buckets)
        return;
    gState.zombified = true;
    postEvent(TextureEventZombify);
    for (CChunkedTexture* c = gState.chunked; c; c = c->next)
        FreeTiles(c);
    std::vector<GLuint> names;
    for (CTextureEntry* e = firstEntry(); e; e = e->next == &gState.listHead ? nullptr : e->next)
    {
        if (e->type == TextureOwnerUpload)
            continue;
        if (e->glName)
            names.push_back(e->glName);
        if (e->reducedGLName)
            names.push_back(e->reducedGLName);
        e->glName = e->reducedGLName = 0;
    }
    if (!names.empty() && GLActiveTable.glDeleteTextures)
        GLActiveTable.glDeleteTextures(GLsizei(names.size()), names.data());
}

void CTextureManager::resurrect()
{
    if (!gState.zombified)
        return;
    gState.zombified = false;
    gState.resurrecting = true;
    for (CTextureEntry* e = firstEntry(); e; e = e->next == &gState.listHead ? nullptr : e->next)
    {
        if (e->type == TextureOwnerUpload)
            continue;
        if (e->type == TextureRegistered)
        {
            createGLTexture(e->bitmap, e->clamp, 0, TextureRegistered, e);
            continue;
        }
        if (e->type == TextureKeepBitmap)
        {
            delete e->bitmap;
            e->bitmap = nullptr;
        }
        // Anonymous entries and terrain-owned ones have no file to read: their owners rebuild them.
        if (!e->name || e->type == TextureTerrainOwned)
            continue;
        CGraphicImage* bitmap = loadBitmapFile(e->name);
        if (!bitmap)
        {
            // The file went away during play: the texture stays empty rather than ending the game.
            GLLogWarning("Error resurrecting the texture %s: its bitmap file is gone; the texture stays empty.",
                         e->name);
            continue;
        }
        createTexture(e->name, bitmap, e->type, e->clamp);
    }
    for (CChunkedTexture* c = gState.chunked; c; c = c->next)
    {
        if (c->bitmap)
            BuildTiles(c, *c->bitmap);
        else if (std::unique_ptr<CGraphicImage> bitmap{loadBitmapFile(c->name)})
        {
            SetChunkSize(c, *bitmap);
            BuildTiles(c, *bitmap);
        }
        else
            GLLogWarning("Error resurrecting the chunked texture %s: its bitmap file is gone.", c->name);
    }
    gState.resurrecting = false;
    postEvent(TextureEventResurrect);
}

void CTextureManager::flush()
{
    zombify();
    resurrect();
}

RHXu32 CTextureManager::registerEventCallback(TextureEventCallback callback, void* userData)
{
    const RHXu32 key = gState.nextKey++;
    gState.callbacks.push_back({callback, userData, key});
    return key;
}

void CTextureManager::unregisterEventCallback(RHXu32 key)
{
    for (auto it = gState.callbacks.begin(); it != gState.callbacks.end(); ++it)
        if (it->key == key)
        {
            gState.callbacks.erase(it);
            return;
        }
}

void CTextureManager::postEvent(RHXu32 code)
{
    // A callback may unregister itself: walk a copy.
    const std::vector<EventCallback> callbacks = gState.callbacks;
    for (const EventCallback& c : callbacks)
        if (c.callback)
            c.callback(code, c.userData);
}

CChunkedTexture* CTextureManager::createChunkedTexture(const char* name, CGraphicImage* bitmap, bool keepBitmap)
{
    if (!bitmap || !name || !gStringTable || bitmap->getNumMipLevels() == 0)
    {
        delete bitmap;
        return nullptr;
    }
    const char* interned = gStringTable->Intern(name);
    CChunkedTexture* chunk = gState.chunked;
    while (chunk && chunk->name != interned)
        chunk = chunk->next;
    if (!chunk)
    {
        chunk = new CChunkedTexture();
        chunk->name = interned;
        chunk->next = gState.chunked;
        gState.chunked = chunk;
    }
    if (chunk->bitmap != bitmap)
        delete chunk->bitmap;
    chunk->bitmap = nullptr;
    SetChunkSize(chunk, *bitmap);
    BuildTiles(chunk, *bitmap);
    if (keepBitmap)
        chunk->bitmap = bitmap;
    else
        delete bitmap;
    return chunk;
}

CChunkedTexture* CTextureManager::loadChunkedTexture(const char* name)
{
    if (!name || !gStringTable)
        return nullptr;
    const char* interned = gStringTable->Intern(name);
    for (CChunkedTexture* c = gState.chunked; c; c = c->next)
        if (c->name == interned)
            return c;
    CGraphicImage* bitmap = loadBitmapFile(name);
    return bitmap ? createChunkedTexture(name, bitmap, false) : nullptr;
}

void CTextureManager::destroyChunkedTexture(CChunkedTexture* texture)
{
    for (CChunkedTexture** link = &gState.chunked; *link; link = &(*link)->next)
        if (*link == texture)
        {
            *link = texture->next;
            FreeTiles(texture);
            delete texture->bitmap;
            delete texture;
            return;
        }
}

void flushTextureCache()
{
    CTextureManager::flush();
}

void clearTextureHolds(const char* /*name*/)
{
}

namespace
{
// flushTextureCache() is the shell's script function; clearTextureHolds() belongs here.
void ClearTextureHoldsFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    clearTextureHolds(argc > 1 ? argv[1] : nullptr);
}
const CConsoleFunctionDecl gClearTextureHoldsDecl(nullptr, "clearTextureHolds", ClearTextureHoldsFunction,
                                                  "clearTextureHolds()", 1, 1);
} // namespace
