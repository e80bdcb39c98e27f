// Material list: names and texture handles, the stream and text forms, and the ".tjw" loader.
#include "Graphics/GrafX/MaterialList.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Graphics/GrafX/GLLog.h"

CMaterialList::CMaterialList(const CMaterialList& other)
    : CVFileBase(), m_names(other.m_names), m_textures(other.m_textures), m_clamp(other.m_clamp),
      m_textureType(other.m_textureType)
{
}

CMaterialList::CMaterialList(RHXu32 count, const char* const* names)
{
    setNames(count, names);
}

CMaterialList::~CMaterialList()
{
    // Not virtual dispatch from here: a derived list has gone already and released its own.
    m_textures.clear();
    m_names.clear();
}

void CMaterialList::setNames(RHXu32 count, const char* const* names)
{
    clearTextures();
    for (RHXu32 i = 0; i < count; ++i)
        addMaterial(names && names[i] ? names[i] : "");
}

RHXu32 CMaterialList::addMaterial(const char* name)
{
    m_names.emplace_back(name ? name : "");
    m_textures.emplace_back();
    return RHXu32(m_names.size() - 1);
}

RHXu32 CMaterialList::addMaterial(const char* name, const CTextureRef& texture)
{
    const RHXu32 index = addMaterial(name);
    m_textures[index] = texture;
    return index;
}

RHXu32 CMaterialList::addMaterial(const char* name, CGraphicImage* bitmap, RHXu32 type, bool clamp)
{
    const RHXu32 index = addMaterial(name);
    m_textures[index].set(name, bitmap, type, clamp);
    return index;
}

bool CMaterialList::load(const char* prefix)
{
    for (RHXu32 i = 0; i < size(); ++i)
        loadTexture(i, prefix);
    return true;
}

void CMaterialList::loadTexture(RHXu32 index, const char* prefix)
{
    if (index >= size() || m_names[index].empty())
        return;
    CTextureRef& slot = m_textures[index];
    if (!slot.isNull() && slot->bitmap)
        return;
    const char* name = m_names[index].c_str();
    char path[kPathBufferSize];
    if (prefix)
    {
        const int length = std::snprintf(path, sizeof(path), "%s/%s", prefix, name);
        if (length < 0 || RHXu32(length) >= sizeof(path))
        {
            GLLogWarning("Material texture path too long: %s/%s", prefix, name);
            return;
        }
        name = path;
    }
    slot.set(name, m_textureType, m_clamp);
}

void CMaterialList::clearTextures()
{
    m_names.clear();
    m_textures.clear();
}

void CMaterialList::releaseTextures()
{
    for (CTextureRef& t : m_textures)
        t.release();
}

RHXi32 CMaterialList::getMaterialIndex(const char* name) const
{
    for (RHXu32 i = 0; name && i < size(); ++i)
        if (strcasecmp(m_names[i].c_str(), name) == 0)
            return RHXi32(i);
    return -1;
}

void CMaterialList::addStrippedName(const char* name)
{
    const char* base = name;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    addMaterial(base);
}

bool CMaterialList::read(CStream& stream)
{
    clearTextures();
    RHXu8 version = 0;
    if (!stream.ReadUInt8(version))
        return false;
    if (version != kStreamVersion)
        return readText(stream, version);
    RHXu32 count = 0;
    if (!stream.ReadUInt32(count))
        return false;
    // The count comes from the file: names are read one by one until it is reached or a read fails,
    // never reserved up front.
    char buffer[CStream::kStringBufferSize];
    for (RHXu32 i = 0; i < count; ++i)
    {
        if (!stream.ReadString(buffer) || buffer[0] == 0)
            return false;
        addStrippedName(buffer);
    }
    return stream.GetStatus() == CStream::StreamOk;
}

bool CMaterialList::readText(CStream& stream, RHXu8 firstByte)
{
    clearTextures();
    if (firstByte == 0)
        return true;
    char line[kLineBufferSize];
    // The first line begins with the byte already read.
    bool lineEnded = false;
    RHXu32 length = 0;
    if (firstByte == '\n')
        lineEnded = true;
    else if (firstByte != '\r')
        line[length++] = char(firstByte);
    if (!lineEnded)
    {
        char rest[kLineBufferSize];
        if (stream.ReadLine(rest, kLineBufferSize - length))
        {
            std::memcpy(line + length, rest, std::strlen(rest) + 1);
            length = RHXu32(std::strlen(line));
        }
    }
    line[length] = 0;
    while (line[0])
    {
        addStrippedName(line);
        if (!stream.ReadLine(line, kLineBufferSize))
            break;
    }
    const CStream::Status status = stream.GetStatus();
    return status == CStream::StreamOk || status == CStream::StreamEOS;
}

bool CMaterialList::write(CStream& stream) const
{
    bool ok = stream.WriteUInt8(kStreamVersion) && stream.WriteUInt32(size());
    for (RHXu32 i = 0; ok && i < size(); ++i)
        ok = stream.WriteString(m_names[i].c_str(), CStream::kMaxStringLength);
    return ok && stream.GetStatus() == CStream::StreamOk;
}

bool CMaterialList::writeText(CStream& stream) const
{
    bool ok = true;
    for (RHXu32 i = 0; ok && i < size(); ++i)
        ok = stream.WriteLine(m_names[i].c_str());
    return ok && stream.WriteLine("");
}

CVFileBase* CreateMaterialListTJW(CStream& stream)
{
    auto* list = new CMaterialList();
    RHXu8 first = 0;
    if (!stream.ReadUInt8(first) || !list->readText(stream, first))
    {
        delete list;
        return nullptr;
    }
    return list;
}

void RegisterMaterialListLoader(CResourceManager& manager)
{
    manager.RegisterExtension(".tjw", &CreateMaterialListTJW);
}
