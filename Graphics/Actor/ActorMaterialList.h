// Shape material list: the texture name and flags of every material of a shape, in the shape file's layout.
#pragma once

#include <vector>

#include "Common/Stream.h"
#include "Common/Types.h"
#include "Graphics/GrafX/MaterialList.h"

// The materials of a shape (and of the interiors' static meshes, which embed the same bytes). Each
// material is a texture name, kept as written (it names a file beside the shape, found through the
// texture manager's search when the textures are loaded), and its flags. A texture that cannot be
// found leaves the material's texture handle empty; the list and its shape stay usable.
//
// Layout (version 24, the only one; the reader follows CActorGeometry::GetReadVersion):
//   u32 count
//   count x { u8 length, that many GBK bytes: the texture name;  u32 flags }
class CActorMaterialList : public CMaterialList
{
  public:
    static constexpr RHXu32 kTranslucent = 0x1;
    static constexpr RHXu32 kEnvironmentMapped = 0x2;

    CActorMaterialList() = default;
    CActorMaterialList(const CActorMaterialList& other);
    CActorMaterialList& operator=(const CActorMaterialList&) = delete;

    // Appends a material with an empty texture slot; returns its index.
    RHXu32 addMaterial(const char* textureName, RHXu32 flags);
    // The flags of a material; 0 for an index out of range.
    RHXu32 getFlags(RHXu32 index) const { return index < m_flags.size() ? m_flags[index] : 0; }
    bool isTranslucent(RHXu32 index) const { return (getFlags(index) & kTranslucent) != 0; }
    bool isEnvironmentMapped(RHXu32 index) const { return (getFlags(index) & kEnvironmentMapped) != 0; }

    // Replaces the list with the one at the stream's position. False, with the list emptied, when
    // the current read version is not 24, a count exceeds the bytes left, or a read fails.
    bool read(CStream& stream);
    // Writes the layout above; false when the stream fails.
    bool write(CStream& stream) const;

    void clearTextures() override;

  private:
    std::vector<RHXu32> m_flags;
};
