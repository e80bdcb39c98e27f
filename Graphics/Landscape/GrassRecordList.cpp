// The client object list's grass section: reading and writing its records, and making the objects.
#include "Graphics/Landscape/GrassRecordList.h"

#include <cmath>

#include "Common/FilePath.h"
#include "Common/Stream.h"
#include "Common/StreamMath.h"
#include "Common/StringTable.h"
#include "Graphics/Landscape/GrassObject.h"

namespace
{
constexpr RHXu32 kGrassSection = 3;

std::unique_ptr<IClientObjectSection> MakeGrassSection()
{
    return std::make_unique<CGrassListSection>();
}

// One record's fields after the transform and scale, read or written in the file's order. Each
// visit answers false when its value could not be moved.
template <typename Visitor>
bool VisitSettings(GrassSettings& g, Visitor&& v)
{
    return v.Bool(g.useDebugInfo) && v.Float(g.debugBoxHeight) && v.Int(g.seed) && v.Int(g.grassCount) &&
           v.Int(g.grassRetries) && v.Name(g.grassFile) && v.Int(g.innerRadiusX) && v.Int(g.innerRadiusY) &&
           v.Int(g.outerRadiusX) && v.Int(g.outerRadiusY) && v.Float(g.minWidth) && v.Float(g.maxWidth) &&
           v.Float(g.minHeight) && v.Float(g.maxHeight) && v.Bool(g.fixAspectRatio) && v.Bool(g.fixSizeToMax) &&
           v.Float(g.offsetZ) && v.Bool(g.randomFlip) && v.Bool(g.useCulling) && v.Int(g.cullResolution) &&
           v.Float(g.viewDistance) && v.Float(g.viewClosest) && v.Float(g.fadeInRegion) &&
           v.Float(g.fadeOutRegion) && v.Float(g.alphaCutoff) && v.Float(g.groundAlpha) && v.Bool(g.swayOn) &&
           v.Bool(g.swaySync) && v.Float(g.swayMagSide) && v.Float(g.swayMagFront) && v.Float(g.minSwayTime) &&
           v.Float(g.maxSwayTime) && v.Bool(g.lightOn) && v.Bool(g.lightSync) && v.Float(g.minLuminance) &&
           v.Float(g.maxLuminance) && v.Float(g.lightTime) && v.Bool(g.allowOnTerrain) &&
           v.Bool(g.allowOnInteriors) && v.Bool(g.allowOnStatics) && v.Bool(g.allowOnWater) &&
           v.Bool(g.allowWaterSurface) && v.Int(g.allowedTerrainSlope) && v.Bool(g.hideGrass) &&
           v.Bool(g.showPlacementArea) && v.Int(g.placementAreaHeight) && v.Colour(g.placementColour);
}

struct Reader
{
    CStream& s;
    bool Bool(bool& value)
    {
        RHXu8 byte = 0;
        if (!s.ReadUInt8(byte))
            return false;
        value = byte != 0;
        return true;
    }
    bool Int(RHXi32& value) { return s.ReadInt32(value); }
    bool Float(RHXf32& value) { return s.ReadFloat(value); }
    bool Name(const char*& value)
    {
        char buffer[256] = {};
        if (!s.ReadString(buffer))
            return false;
        // The name comes from a data file: only a relative resource path is kept.
        value = gStringTable->Intern(buffer[0] && IsRelativeResourcePath(buffer) ? buffer : "");
        return true;
    }
    bool Colour(CColorF& value) { return s.ReadColor(value); }
};

struct Writer
{
    CStream& s;
    bool Bool(bool& value) { return s.WriteUInt8(value ? 1 : 0); }
    bool Int(RHXi32& value) { return s.WriteInt32(value); }
    bool Float(RHXf32& value) { return s.WriteFloat(value); }
    bool Name(const char*& value) { return s.WriteString(value ? value : "", 255); }
    bool Colour(CColorF& value) { return s.WriteColor(value); }
};
} // namespace

GrassRecord::GrassRecord()
{
    transform.Identity();
    settings.grassFile = gStringTable ? gStringTable->Intern("") : "";
}

bool GrassRecordList::Read(CStream& stream, std::vector<GrassRecord>& records)
{
    RHXi32 count = 0;
    if (!stream.ReadInt32(count))
        return false;
    for (RHXi32 i = 0; i < count; ++i)
    {
        GrassRecord record;
        for (RHXf32& f : record.transform.m)
            if (!stream.ReadFloat(f))
                return false;
        if (!stream.ReadFloat(record.scale.x) || !stream.ReadFloat(record.scale.y) ||
            !stream.ReadFloat(record.scale.z))
            return false;
        if (!VisitSettings(record.settings, Reader{stream}))
            return false;
        records.push_back(record);
    }
    return true;
}

bool GrassRecordList::Write(CStream& stream, const std::vector<GrassRecord>& records)
{
    bool ok = stream.WriteInt32(static_cast<RHXi32>(records.size()));
    for (const GrassRecord& r : records)
    {
        for (RHXf32 f : r.transform.m)
            ok = ok && stream.WriteFloat(f);
        ok = ok && stream.WriteFloat(r.scale.x) && stream.WriteFloat(r.scale.y) && stream.WriteFloat(r.scale.z);
        GrassSettings copy = r.settings;
        ok = ok && VisitSettings(copy, Writer{stream});
    }
    return ok;
}

bool CGrassListSection::Read(CStream& stream)
{
    return GrassRecordList::Read(stream, m_records);
}

void CGrassListSection::CreateObjects(ClientObjectManager& manager)
{
    for (const GrassRecord& r : m_records)
    {
        auto* grass = new CGrassObject;
        grass->SetScale(r.scale);
        grass->ApplyTransform(r.transform);
        grass->m_settings = r.settings;
        // The manager marks it a ghost or takes its ghostable flag, and deletes it when it fails.
        manager.AddCreatedObject(grass);
    }
}

void CGrassListSection::Register()
{
    ClientObjectManager::SetSectionMaker(kGrassSection, &MakeGrassSection);
}

void CGrassListSection::Unregister()
{
    ClientObjectManager::SetSectionMaker(kGrassSection, nullptr);
}
