// The interior resource file ".dif": the container, its named records and the loader.
#include "Graphics/Indoor/BuildingGeometry.h"

#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Indoor/ForceField.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorReader.h"
#include "Graphics/Indoor/InteriorSubObject.h"
#include "Platform/ConsoleOutput.h"

using namespace InteriorIO;

namespace
{
// Every detail-level record carries the 256 cells of its hull grid, 8 bytes each.
constexpr RHXu64 kMinLevelBytes = Interior::kHullGridCells * 8;

template <typename T> void DeleteAll(CDynamicArray<T*>& array)
{
    for (T* element : array)
        delete element;
    array.Free();
}

bool ReadWords(CStream& s, RHXu32* words, RHXu32 count)
{
    for (RHXu32 i = 0; i < count; ++i)
        if (!s.ReadUInt32(words[i]))
            return false;
    return true;
}
bool WriteWords(CStream& s, const RHXu32* words, RHXu32 count)
{
    for (RHXu32 i = 0; i < count; ++i)
        if (!s.WriteUInt32(words[i]))
            return false;
    return true;
}

// One list of the container: the count (checked against the bytes left), the array sized with null
// entries, then each record constructed, stored and read. A failure is a console error with the
// record's index; the entries read so far stay in the array for the destructor.
template <typename T, typename Make>
bool ReadRecords(CStream& s, CDynamicArray<T*>& array, RHXu64 minBytes, const char* what, const char* failure,
                 Make&& make)
{
    RHXu32 count = 0;
    if (!ReadCount(s, count, minBytes, what))
        return false;
    array.Resize(count);
    for (RHXu32 i = 0; i < count; ++i)
        array[i] = nullptr;
    for (RHXu32 i = 0; i < count; ++i)
    {
        array[i] = make();
        if (!array[i]->read(s))
        {
            Con::errorTyped(0, failure, i);
            return false;
        }
    }
    return true;
}

template <typename T> bool WriteRecords(CStream& s, const CDynamicArray<T*>& array, const char* failure, bool withIndex)
{
    if (!s.WriteUInt32(array.Count()))
        return false;
    for (RHXu32 i = 0; i < array.Count(); ++i)
        if (!array[i] || !array[i]->write(s))
        {
            if (withIndex)
                Con::errorTyped(0, failure, i);
            else
                Con::errorTyped(0, "%s", failure);
            return false;
        }
    return true;
}
} // namespace

// ---- Records ----

bool InteriorTrigger::read(CStream& s)
{
    return ReadText(s, name) &&
           ReadList(s, points, 12, "trigger point", [&](Triple& p) { return ReadWords(s, p.v, 3); }) &&
           ReadList(s, planes, 16, "trigger plane", [&](Quad& p) { return ReadWords(s, p.v, 4); }) &&
           ReadList(s, edges, 16, "trigger edge", [&](Quad& e) { return ReadWords(s, e.v, 4); }) &&
           ReadWords(s, values, 3) && s.GetStatus() == CStream::StreamOk;
}

bool InteriorTrigger::write(CStream& s) const
{
    return WriteText(s, name) && WriteList(s, points, [&](const Triple& p) { return WriteWords(s, p.v, 3); }) &&
           WriteList(s, planes, [&](const Quad& p) { return WriteWords(s, p.v, 4); }) &&
           WriteList(s, edges, [&](const Quad& e) { return WriteWords(s, e.v, 4); }) && WriteWords(s, values, 3) &&
           s.GetStatus() == CStream::StreamOk;
}

bool InteriorPath::read(CStream& s)
{
    // The node block is count x 32 bytes; the count is checked against the bytes left first.
    if (!ReadText(s, name) || !ReadList(s, nodes, 32, "path node", [&](Node& n) { return ReadWords(s, n.v, 8); }) ||
        !s.ReadUInt32(value))
        return false;
    RHXu8 byte = 0;
    if (s.ReadUInt8(byte))
        flag = byte != 0;
    return s.GetStatus() == CStream::StreamOk;
}

bool InteriorPath::write(CStream& s) const
{
    return WriteText(s, name) && WriteList(s, nodes, [&](const Node& n) { return WriteWords(s, n.v, 8); }) &&
           s.WriteUInt32(value) && s.WriteUInt8(flag ? 1 : 0) && s.GetStatus() == CStream::StreamOk;
}

bool InteriorChild::read(CStream& s)
{
    name = s.ReadInternedString(false);
    if (s.GetStatus() != CStream::StreamOk || !ReadWords(s, values, 5))
        return false;
    return ReadList(s, names, 1, "child name",
                    [&](const char*& text)
                    {
                        text = s.ReadInternedString(false);
                        return s.GetStatus() == CStream::StreamOk;
                    }) &&
           s.GetStatus() == CStream::StreamOk;
}

bool InteriorChild::write(CStream& s) const
{
    return WriteText(s, name) && WriteWords(s, values, 5) &&
           WriteList(s, names, [&](const char* text) { return WriteText(s, text); }) &&
           s.GetStatus() == CStream::StreamOk;
}

bool SpecNode::read(CStream& s)
{
    name = s.ReadInternedString(false);
    return s.GetStatus() == CStream::StreamOk && ReadWords(s, values, 3) && s.GetStatus() == CStream::StreamOk;
}

bool SpecNode::write(CStream& s) const
{
    return WriteText(s, name) && WriteWords(s, values, 3) && s.GetStatus() == CStream::StreamOk;
}

// ---- The resource ----

CInteriorResource::~CInteriorResource()
{
    DeleteAll(detailLevels);
    DeleteAll(subObjectInteriors);
    DeleteAll(triggers);
    DeleteAll(paths);
    DeleteAll(children);
    DeleteAll(forceFields);
    DeleteAll(specNodes);
    delete previewImage;
}

CVFileBase* CInteriorResource::load(CStream& stream)
{
    auto* resource = new CInteriorResource();
    if (resource->read(stream))
        return resource;
    delete resource;
    return nullptr;
}

bool CInteriorResource::read(CStream& s)
{
    RHXu32 version = 0;
    if (!s.ReadUInt32(version))
        return false;
    if (version != kFileVersion)
    {
        Con::errorTyped(0, "CInteriorResource::read: incompatible file version found.");
        return false;
    }
    RHXu8 previewFlag = 0;
    if (!s.ReadUInt8(previewFlag))
        return false;
    if (previewFlag != 0)
    {
        // The preview is never kept; an image that cannot be decoded is no error here.
        CGraphicImage preview;
        preview.readPNG(s);
    }
    const auto makeLevel = [] { return new Interior(); };
    if (!ReadRecords(s, detailLevels, kMinLevelBytes, "detail level",
                     "Unable to read detail level %d in interior resource", makeLevel) ||
        !ReadRecords(s, subObjectInteriors, kMinLevelBytes, "subobject",
                     "Unable to read subobject %d in interior resource", makeLevel) ||
        !ReadRecords(s, triggers, 25, "trigger", "Unable to read trigger %d in interior resource",
                     [] { return new InteriorTrigger(); }) ||
        !ReadRecords(s, paths, 10, "path", "Unable to read path %d in interior resource",
                     [] { return new InteriorPath(); }) ||
        !ReadRecords(s, children, 25, "child", "Unable to read child %d in interior resource",
                     [] { return new InteriorChild(); }) ||
        !ReadRecords(s, forceFields, 4, "field", "Unable to read field %d in interior resource",
                     [] { return new CForceField(); }) ||
        !ReadRecords(s, specNodes, 13, "SpecNode", "Unable to read SpecNode %d in interior resource",
                     [] { return new SpecNode(); }))
        return false;
    RHXu32 tailFlag = 0;
    if (!s.ReadUInt32(tailFlag))
        return false;
    if (tailFlag == 1 && detailLevels.Count() != 0)
    {
        // A section of another version is only reported: its reader then has taken the version
        // word alone, and the end word comes from the section's bytes. Any other failure (a short
        // stream, a refused count) fails the load, and what was read must pass its validation,
        // since collision follows its indices.
        const RHXu32 start = s.GetPosition();
        const bool read = detailLevels[0]->readExtraCollision(s);
        const bool otherVersion = !read && s.GetStatus() == CStream::StreamOk && s.GetPosition() == start + 4;
        if (!read && !otherVersion)
        {
            Con::errorTyped(0, "CInteriorResource::read: unable to read the extra collision section");
            return false;
        }
        if (const char* failed = detailLevels[0]->validateExtraCollision())
        {
            Con::errorTyped(0, "CInteriorResource::read: invalid extra collision section: %s", failed);
            return false;
        }
    }
    RHXu32 endWord = 0;
    s.ReadUInt32(endWord);
    if (const char* failed = validateSubObjects())
    {
        Con::errorTyped(0, "CInteriorResource::read: invalid sub-object: %s", failed);
        return false;
    }
    return s.GetStatus() == CStream::StreamOk;
}

const char* CInteriorResource::validateSubObjects() const
{
    // A mirror names a detail level and a run of its surfaces, the first of which gives the
    // mirror's plane: the level must exist and the run must be non-empty and lie in its surfaces.
    for (const CDynamicArray<Interior*>* levels : {&detailLevels, &subObjectInteriors})
        for (const Interior* level : *levels)
            for (const InteriorSubObject* object : level->subObjects)
            {
                const auto* mirror = dynamic_cast<const MirrorSubObject*>(object);
                if (!mirror)
                    continue;
                if (mirror->detailLevel >= detailLevels.Count())
                    return "mirror detail level outside the detail levels";
                if (mirror->surfaceCount == 0 || !InRange(mirror->surfaceStart, mirror->surfaceCount,
                                                          detailLevels[mirror->detailLevel]->surfaces.Count()))
                    return "mirror surface range";
            }
    return nullptr;
}

bool CInteriorResource::write(CStream& s) const
{
    if (!s.WriteUInt32(kFileVersion) || !s.WriteUInt8(previewImage ? 1 : 0))
        return false;
    if (previewImage && !previewImage->writePNG(s))
        return false;
    if (!WriteRecords(s, detailLevels, "Unable to write detail level to stream", false) ||
        !WriteRecords(s, subObjectInteriors, "Unable to write subobject to stream", false) ||
        !WriteRecords(s, triggers, "Unable to write trigger to stream", false) ||
        !WriteRecords(s, paths, "Unable to write path to stream", false) ||
        !WriteRecords(s, children, "Unable to write child %d in interior resource", true) ||
        !WriteRecords(s, forceFields, "Unable to write field %d in interior resource", true) ||
        !WriteRecords(s, specNodes, "Unable to write SpecNode %d in interior resource", true))
        return false;
    if (!s.WriteUInt32(1))
        return false;
    if (detailLevels.Count() != 0 && !detailLevels[0]->writeExtraCollision(s))
        return false;
    return s.WriteUInt32(0) && s.GetStatus() == CStream::StreamOk;
}

CGraphicImage* CInteriorResource::readPreview(CStream& s)
{
    RHXu32 version = 0;
    RHXu8 flag = 0;
    if (!s.ReadUInt32(version) || version != kFileVersion || !s.ReadUInt8(flag) || flag == 0)
        return nullptr;
    auto* image = new CGraphicImage();
    if (image->readPNG(s))
        return image;
    delete image;
    return nullptr;
}
