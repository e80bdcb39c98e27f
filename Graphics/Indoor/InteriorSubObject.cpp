// Sub-objects: the mirror's record and the keyed sub-object stream.
#include "Graphics/Indoor/InteriorSubObject.h"

#include "Platform/ConsoleOutput.h"

bool InteriorSubObject::Read(CStream& stream)
{
    return stream.GetStatus() == CStream::StreamOk;
}

bool InteriorSubObject::Write(CStream& stream) const
{
    return stream.GetStatus() == CStream::StreamOk;
}

bool MirrorSubObject::Read(CStream& s)
{
    if (s.GetStatus() != CStream::StreamOk)
        return false;
    return s.ReadUInt32(detailLevel) && s.ReadUInt32(zone) && s.ReadFloat(alphaLevel) && s.ReadUInt32(surfaceCount) &&
           s.ReadUInt32(surfaceStart) && s.ReadFloat(centre.x) && s.ReadFloat(centre.y) && s.ReadFloat(centre.z);
}

bool MirrorSubObject::Write(CStream& s) const
{
    return s.WriteUInt32(detailLevel) && s.WriteUInt32(zone) && s.WriteFloat(alphaLevel) &&
           s.WriteUInt32(surfaceCount) && s.WriteUInt32(surfaceStart) && s.WriteFloat(centre.x) &&
           s.WriteFloat(centre.y) && s.WriteFloat(centre.z) && s.GetStatus() == CStream::StreamOk;
}

InteriorSubObject* MirrorSubObject::Clone(CInteriorInstance* instance) const
{
    auto* copy = new MirrorSubObject();
    copy->detailLevel = detailLevel;
    copy->zone = zone;
    copy->alphaLevel = alphaLevel;
    copy->centre = centre;
    copy->surfaceCount = surfaceCount;
    copy->surfaceStart = surfaceStart;
    copy->m_owner = instance;
    return copy;
}

InteriorSubObject* readSubObject(CStream& stream)
{
    RHXu32 key = 0;
    if (!stream.ReadUInt32(key))
        return nullptr;
    if (key != MirrorSubObject::kKey)
    {
        Con::errorTyped(0, "Bad key in subObject stream!");
        return nullptr;
    }
    auto* mirror = new MirrorSubObject();
    if (!mirror->Read(stream))
    {
        delete mirror;
        return nullptr;
    }
    return mirror;
}

bool writeSubObject(const InteriorSubObject* object, CStream& stream)
{
    return object && stream.WriteUInt32(object->GetSubObjectKey()) && object->Write(stream);
}
