// The client object list's water section: reading and writing its records, and making the blocks.
#include "Graphics/Landscape/WaterListSection.h"

#include <cstring>

#include "Common/Stream.h"
#include "Common/StreamMath.h"
#include "Common/StringTable.h"
#include "Graphics/Landscape/WaterObject.h"

namespace
{
constexpr RHXu32 kWaterSection = 4;

std::unique_ptr<IClientObjectSection> MakeWaterSection()
{
    return std::make_unique<CWaterListSection>();
}

const char* Interned(const std::string& text)
{
    return gStringTable ? gStringTable->Intern(text.c_str()) : "";
}

bool ReadBool(CStream& s, bool& value)
{
    RHXu8 byte = 0;
    if (!s.ReadUInt8(byte))
        return false;
    value = byte != 0;
    return true;
}

bool ReadRecord(CStream& s, WaterListRecord& r)
{
    for (RHXf32& f : r.transform.m)
        if (!s.ReadFloat(f))
            return false;
    if (!s.ReadFloat(r.scale.x) || !s.ReadFloat(r.scale.y) || !s.ReadFloat(r.scale.z))
        return false;
    for (std::string& name : r.textureNames)
    {
        char buffer[256] = {};
        if (!s.ReadString(buffer))
            return false;
        name = buffer;
    }
    if (!s.ReadUInt32(r.liquidType))
        return false;
    for (RHXf32* f : {&r.density, &r.viscosity, &r.waveMagnitude, &r.surfaceOpacity, &r.envMapIntensity})
        if (!s.ReadFloat(*f))
            return false;
    if (!ReadBool(s, r.removeWetEdges) || !ReadBool(s, r.useDepthMask))
        return false;
    for (RHXf32* f :
         {&r.shoreDepth, &r.minAlpha, &r.maxAlpha, &r.depthGradient, &r.tessSurface, &r.tessShore, &r.surfaceParallax,
          &r.flowAngle, &r.flowRate, &r.distortGridScale, &r.distortMag, &r.distortTime})
        if (!s.ReadFloat(*f))
            return false;
    return s.ReadColor(r.specularColor) && s.ReadFloat(r.specularPower);
}
} // namespace

WaterListRecord::WaterListRecord()
{
    transform.Identity();
}

bool readWaterList(CStream* stream, std::vector<WaterListRecord>& records)
{
    if (!stream)
        return false;
    RHXi32 count = 0;
    if (!stream->ReadInt32(count))
        return false;
    for (RHXi32 i = 0; i < count; ++i)
    {
        WaterListRecord record;
        if (!ReadRecord(*stream, record))
            return false;
        records.push_back(std::move(record));
    }
    return true;
}

bool writeWaterList(CStream& s, const std::vector<WaterListRecord>& records)
{
    bool ok = s.WriteInt32(RHXi32(records.size()));
    for (const WaterListRecord& r : records)
    {
        for (RHXf32 f : r.transform.m)
            ok = ok && s.WriteFloat(f);
        ok = ok && s.WriteFloat(r.scale.x) && s.WriteFloat(r.scale.y) && s.WriteFloat(r.scale.z);
        for (const std::string& name : r.textureNames)
            ok = ok && s.WriteString(name.c_str(), 255);
        ok = ok && s.WriteUInt32(r.liquidType);
        for (RHXf32 f : {r.density, r.viscosity, r.waveMagnitude, r.surfaceOpacity, r.envMapIntensity})
            ok = ok && s.WriteFloat(f);
        ok = ok && s.WriteUInt8(r.removeWetEdges ? 1 : 0) && s.WriteUInt8(r.useDepthMask ? 1 : 0);
        for (RHXf32 f : {r.shoreDepth, r.minAlpha, r.maxAlpha, r.depthGradient, r.tessSurface, r.tessShore,
                         r.surfaceParallax, r.flowAngle, r.flowRate, r.distortGridScale, r.distortMag, r.distortTime})
            ok = ok && s.WriteFloat(f);
        ok = ok && s.WriteColor(r.specularColor) && s.WriteFloat(r.specularPower);
    }
    return ok;
}

bool CWaterListSection::Read(CStream& stream)
{
    return readWaterList(&stream, m_records);
}

void CWaterListSection::CreateObjects(ClientObjectManager& manager)
{
    for (const WaterListRecord& r : m_records)
    {
        auto* block = new CWaterObject;
        block->ApplyTransform(r.transform);
        block->SetScale(r.scale);
        const char** names[WaterListRecord::kTextureNames] = {
            &block->surfaceTexture, &block->specularMaskTex,    &block->envMapOverTexture, &block->envMapUnderTexture,
            &block->shoreTexture,   &block->submergeTexture[0], &block->submergeTexture[1]};
        for (RHXu32 i = 0; i < WaterListRecord::kTextureNames; ++i)
            *names[i] = Interned(r.textureNames[i]);
        block->liquidType = r.liquidType;
        block->density = r.density;
        block->viscosity = r.viscosity;
        block->waveMagnitude = r.waveMagnitude;
        block->surfaceOpacity = r.surfaceOpacity;
        block->envMapIntensity = r.envMapIntensity;
        block->removeWetEdges = r.removeWetEdges;
        block->useDepthMask = r.useDepthMask;
        block->shoreDepth = r.shoreDepth;
        block->minAlpha = r.minAlpha;
        block->maxAlpha = r.maxAlpha;
        block->depthGradient = r.depthGradient;
        block->tessSurface = r.tessSurface;
        block->tessShore = r.tessShore;
        block->surfaceParallax = r.surfaceParallax;
        block->flowAngle = r.flowAngle;
        block->flowRate = r.flowRate;
        block->distortGridScale = r.distortGridScale;
        block->distortMag = r.distortMag;
        block->distortTime = r.distortTime;
        block->specularColor = r.specularColor;
        block->specularPower = r.specularPower;
        // The manager marks it a ghost or takes its ghostable flag, and deletes it when it fails.
        manager.AddCreatedObject(block);
    }
}

void CWaterListSection::Register()
{
    ClientObjectManager::SetSectionMaker(kWaterSection, &MakeWaterSection);
}

void CWaterListSection::Unregister()
{
    ClientObjectManager::SetSectionMaker(kWaterSection, nullptr);
}
