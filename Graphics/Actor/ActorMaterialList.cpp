// Shape material list: reading and writing the texture names and flags in the shape file's layout.
#include "Graphics/Actor/ActorMaterialList.h"

#include <cstring>

#include "Graphics/Actor/ActorGeometry.h"

namespace
{
// A material takes at least its text's length byte and its flags.
constexpr RHXu64 kMaterialBytes = 1 + 4;
} // namespace

CActorMaterialList::CActorMaterialList(const CActorMaterialList& other) : CMaterialList(other), m_flags(other.m_flags)
{
}

RHXu32 CActorMaterialList::addMaterial(const char* textureName, RHXu32 flags)
{
    m_flags.resize(size(), 0);
    const RHXu32 index = CMaterialList::addMaterial(textureName);
    m_flags.push_back(flags);
    return index;
}

void CActorMaterialList::clearTextures()
{
    CMaterialList::clearTextures();
    m_flags.clear();
}

bool CActorMaterialList::read(CStream& stream)
{
    clearTextures();
    if (CActorGeometry::GetReadVersion() != CActorGeometry::kVersion)
        return false;
    RHXu32 count = 0;
    if (!stream.ReadUInt32(count))
        return false;
    const RHXu32 position = stream.GetPosition();
    const RHXu32 size = stream.GetStreamSize();
    if (position > size || RHXu64(count) * kMaterialBytes > RHXu64(size - position))
        return false;
    for (RHXu32 i = 0; i < count; ++i)
    {
        RHXu8 length = 0;
        char name[CStream::kStringBufferSize];
        RHXu32 flags = 0;
        if (!stream.ReadUInt8(length) || !stream.ReadExact(length, name) || !stream.ReadUInt32(flags))
        {
            clearTextures();
            return false;
        }
        name[length] = 0;
        // Texture names are C texts; a zero byte inside one would cut it short.
        if (std::strlen(name) != length)
        {
            clearTextures();
            return false;
        }
        addMaterial(name, flags);
    }
    return true;
}

bool CActorMaterialList::write(CStream& stream) const
{
    if (!stream.WriteUInt32(size()))
        return false;
    for (RHXu32 i = 0; i < size(); ++i)
        if (!stream.WriteString(getMaterialName(i)) || !stream.WriteUInt32(getFlags(i)))
            return false;
    return true;
}
