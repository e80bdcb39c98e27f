// The decal datablock: its fields, preload checks, packed form and console pointer type.
#include "Graphics/Effects/DecalData.h"

#include <cstdio>

#include "Common/StringTable.h"
#include "Graphics/Effects/DecalManager.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Objects/DataBlockPtrType.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIAnimatedImage.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CDecalData> CDecalData::sClassRecord("CDecalData", kClassIdGroupDataBlock, kClassGroupDefault,
                                            kEventDirectionAny);

namespace
{
// The texture kind of decal textures.
constexpr RHXu32 kDecalTextureKind = 4;


bool Fail(char* errorText, std::size_t errorTextSize, const char* text)
{
    if (errorText && errorTextSize)
        std::snprintf(errorText, errorTextSize, "%s", text);
    Con::error("%s", text);
    return false;
}

const char* Intern(const char* text)
{
    return gStringTable ? gStringTable->Intern(text) : "";
}
} // namespace

using CDecalDataPtrType = DataBlockPtrType<CDecalData, "CDecalData">;

void Con::registerDecalDataPtrType()
{
    Con::registerType("DecalDataPtr", TypeDecalDataPtr, sizeof(CDecalData*), CDecalDataPtrType::Get, CDecalDataPtrType::Set);
}

CDecalData::~CDecalData()
{
    if (gDecalManager)
        gDecalManager->RemoveDecalsOf(this);
    m_texture.release();
}

void CDecalData::InitPersistFields()
{
    CDataBlockObject::InitPersistFields();
    Con::registerDecalDataPtrType();
    CClassBase::AddField("Width", TypeF32, OBJECT_FIELD_OFFSET(CDecalData, m_width));
    CClassBase::AddField("Height", TypeF32, OBJECT_FIELD_OFFSET(CDecalData, m_height));
    CClassBase::AddField("TextureName", TypeFilename, OBJECT_FIELD_OFFSET(CDecalData, m_textureName));
    CClassBase::AddField("AnimatedImageName", TypeString, OBJECT_FIELD_OFFSET(CDecalData, m_animatedImageName));
    CClassBase::AddField("CanRotate", TypeBool, OBJECT_FIELD_OFFSET(CDecalData, m_canRotate));
    CClassBase::AddField("PreLoad", TypeBool, OBJECT_FIELD_OFFSET(CDecalData, m_preload));
}

bool CDecalData::PreLoad(bool isServer, char* errorText, std::size_t errorTextSize)
{
    if (!CDataBlockObject::PreLoad(isServer, errorText, errorTextSize))
        return false;
    if (m_width < 0.0f)
    {
        Con::warn("CDecalData::PreLoad: m_fWidth < 0");
        m_width = 0.0f;
    }
    if (m_height < 0.0f)
    {
        Con::warn("CDecalData::PreLoad: m_fHeight < 0");
        m_height = 0.0f;
    }
    const bool hasTexture = m_textureName && *m_textureName;
    const bool hasImage = m_animatedImageName && *m_animatedImageName;
    if (!hasTexture && !hasImage)
        return Fail(errorText, errorTextSize, "Error! No texture name for decal.");
    if (!m_preload)
        return true;
    if (hasTexture)
    {
        m_texture.set(m_textureName, kDecalTextureKind, false);
        if (m_texture.getGLName() == 0)
        {
            char text[512];
            std::snprintf(text, sizeof text, "Error! Unable to load texture: %s for decal.", m_textureName);
            return Fail(errorText, errorTextSize, text);
        }
    }
    if (hasImage)
    {
        m_animatedImage = dynamic_cast<CUIAnimatedImage*>(LookupObject(m_animatedImageName));
        if (!m_animatedImage)
        {
            char text[512];
            std::snprintf(text, sizeof text, "Error! Unable to find %s obj.", m_animatedImageName);
            return Fail(errorText, errorTextSize, text);
        }
        m_animatedImage->ResetAnimation();
    }
    return true;
}

void CDecalData::Pack(CPacketStream& stream)
{
    CDataBlockObject::Pack(stream);
    stream.WriteRawFloat(m_width);
    stream.WriteRawFloat(m_height);
    stream.WriteString(m_textureName ? m_textureName : "", kMaxNameLength);
    stream.WriteString(m_animatedImageName ? m_animatedImageName : "", kMaxNameLength);
    stream.WriteFlag(m_canRotate);
}

void CDecalData::Unpack(CPacketStream& stream)
{
    CDataBlockObject::Unpack(stream);
    m_width = stream.ReadRawFloat();
    m_height = stream.ReadRawFloat();
    char text[CPacketStream::kStringBufferSize];
    text[0] = '\0';
    stream.ReadString(text);
    m_textureName = Intern(text);
    text[0] = '\0';
    stream.ReadString(text);
    m_animatedImageName = Intern(text);
    m_canRotate = stream.ReadFlag();
}
