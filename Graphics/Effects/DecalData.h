// The decal datablock: which texture (or animated image) a decal shows and its nominal size.
#pragma once

#include <cstddef>

#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Script/Objects/DataBlockObject.h"

class CPacketStream;
class CUIAnimatedImage;

// Console type of a field that names a CDecalData.
constexpr RHXi32 TypeDecalDataPtr = 38;

class CDecalData : public CDataBlockObject
{
  public:
    // Names travel with at most this many bytes.
    static constexpr RHXi32 kMaxNameLength = 255;

    CDecalData() = default;
    // Takes the datablock's decals out of the decal manager and releases the texture.
    ~CDecalData() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CDecalData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CDataBlockObject::sClassRecord; }
    // "Width", "Height", "TextureName", "AnimatedImageName", "CanRotate", "PreLoad"; registers
    // the console type "DecalDataPtr".
    static void InitPersistFields();

    // Negative sizes become 0 with a warning; without any texture or image name, or (with
    // "PreLoad" set) when the texture does not load or the image is not an animated image
    // control, false with the error in errorText and on the console.
    bool PreLoad(bool isServer, char* errorText, std::size_t errorTextSize) override;
    // Width and Height (raw floats), TextureName, AnimatedImageName, CanRotate; not PreLoad.
    void Pack(CPacketStream& stream) override;
    void Unpack(CPacketStream& stream) override;

    RHXf32 m_width = 1.0f;
    RHXf32 m_height = 1.0f;
    const char* m_textureName = "";
    const char* m_animatedImageName = "";
    bool m_canRotate = false;
    bool m_preload = false;

    CTextureRef m_texture;
    CUIAnimatedImage* m_animatedImage = nullptr;
    // Kept for the caller of CDecalManager::AddGroundDecal.
    RHXf32 m_userValue1 = 0.0f;
    RHXf32 m_userValue2 = 0.0f;
};

namespace Con
{
// Registers "DecalDataPtr" (once per console run; InitPersistFields calls it).
void registerDecalDataPtrType();
} // namespace Con
