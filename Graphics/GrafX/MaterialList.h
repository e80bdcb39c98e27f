// Material list: an ordered list of material names, each with one texture handle, read from the
// stream form embedded in other files or from ".tjw" text files.
#pragma once

#include <string>
#include <vector>

#include "Common/Stream.h"
#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Platform/ResourceManager.h"

class CMaterialList : public CVFileBase
{
  public:
    // The stream form starts with this version byte; any other first byte begins the text form.
    static constexpr RHXu8 kStreamVersion = 1;
    // Text lines are read into a buffer of this size.
    static constexpr RHXu32 kLineBufferSize = 1024;
    // Texture paths "prefix/name" are built in this many bytes; longer ones are not loaded.
    static constexpr RHXu32 kPathBufferSize = 512;

    CMaterialList() = default;
    CMaterialList(const CMaterialList& other);
    CMaterialList(RHXu32 count, const char* const* names);
    CMaterialList& operator=(const CMaterialList&) = delete;
    ~CMaterialList() override;

    // Clears, then holds copies of the names with empty texture slots.
    void setNames(RHXu32 count, const char* const* names);
    // Appends a name (with an empty slot, the given handle, or a texture made from the bitmap,
    // which the texture manager takes); returns its index.
    RHXu32 addMaterial(const char* name);
    RHXu32 addMaterial(const char* name, const CTextureRef& texture);
    RHXu32 addMaterial(const char* name, CGraphicImage* bitmap, RHXu32 type, bool clamp);

    // Loads every slot's texture by name (below prefix when given) with the list's type and clamp.
    bool load(const char* prefix = nullptr);
    virtual void loadTexture(RHXu32 index, const char* prefix);
    // Frees the names and releases the textures.
    virtual void clearTextures();
    // Releases the textures only.
    void releaseTextures();

    // Stream form: version byte 1, u32 count, count short strings. A first byte other than 1 is
    // taken as the first character of the text form. False on an empty name or a failed read.
    bool read(CStream& stream);
    // Text form: one name per line, ended by an empty line or the end of the stream. A first byte
    // of 0 is an empty list.
    bool readText(CStream& stream, RHXu8 firstByte);
    bool write(CStream& stream) const;
    bool writeText(CStream& stream) const;

    RHXu32 size() const { return RHXu32(m_names.size()); }
    bool empty() const { return m_names.empty(); }
    const char* getMaterialName(RHXu32 index) const
    {
        return index < m_names.size() ? m_names[index].c_str() : nullptr;
    }
    CTextureRef& getMaterial(RHXu32 index) { return m_textures[index]; }
    // The index of a name (case-blind), or -1.
    RHXi32 getMaterialIndex(const char* name) const;

    bool getClamp() const { return m_clamp; }
    void setClamp(bool clamp) { m_clamp = clamp; }
    RHXu32 getTextureType() const { return m_textureType; }
    void setTextureType(RHXu32 type) { m_textureType = type; }

  protected:
    // Appends a name without its directory part (the text after the last "/" or "\").
    void addStrippedName(const char* name);

    std::vector<std::string> m_names;
    std::vector<CTextureRef> m_textures;
    bool m_clamp = false;
    RHXu32 m_textureType = 0;
};

// The ".tjw" loader: a new list read in the text form (whatever its first byte), or null.
CVFileBase* CreateMaterialListTJW(CStream& stream);
// Registers the loader for ".tjw"; the application's init step calls it.
void RegisterMaterialListLoader(CResourceManager& manager);
