// Sub-objects of a detail level (extra objects stored in the ".dif" file with a type key, cloned
// for every placed interior) and the keyed sub-object stream. The one kind is the mirror.
#pragma once

#include "Common/Stream.h"
#include "Common/Types.h"
#include "Math/Point.h"

class CInteriorInstance;

// A sub-object, owned by its detail level (no owner) or, as a clone, by an interior instance.
class InteriorSubObject
{
  public:
    InteriorSubObject() = default;
    virtual ~InteriorSubObject() = default;
    InteriorSubObject(const InteriorSubObject&) = delete;
    InteriorSubObject& operator=(const InteriorSubObject&) = delete;

    // The type key written before the object's data.
    virtual RHXu32 GetSubObjectKey() const = 0;
    // Read and write the object's data; the base answers whether the stream status is StreamOk.
    virtual bool Read(CStream& stream);
    virtual bool Write(CStream& stream) const;
    // True when the sub-object belongs to one detail level and is drawn only with it.
    virtual bool RenderDetailDependent() const = 0;
    // The interior-local zone holding the sub-object (0 is the outside).
    virtual RHXu32 GetZone() const = 0;
    // The owning instance moved.
    virtual void NoteTransformChange() {}
    // A copy bound to the instance; the caller owns it.
    virtual InteriorSubObject* Clone(CInteriorInstance* instance) const = 0;

    CInteriorInstance* getOwner() const { return m_owner; }

  protected:
    CInteriorInstance* m_owner = nullptr;
};

// A mirror: consecutive surfaces of a detail level that reflect the scene.
class MirrorSubObject : public InteriorSubObject
{
  public:
    static constexpr RHXu32 kKey = 1;

    MirrorSubObject() = default;
    ~MirrorSubObject() override = default;

    RHXu32 GetSubObjectKey() const override { return kKey; }
    // The eight fields after the key, 4 bytes each; false when the stream is already in error or
    // a field cannot be read.
    bool Read(CStream& stream) override;
    bool Write(CStream& stream) const override;
    bool RenderDetailDependent() const override { return true; }
    RHXu32 GetZone() const override { return zone; }
    InteriorSubObject* Clone(CInteriorInstance* instance) const override;

    bool isReflectionReady() const { return m_reflectionReady; }

    RHXu32 detailLevel = 0;
    RHXu32 zone = 0;
    RHXf32 alphaLevel = 1.0f;
    CPoint3F centre{0.0f, 0.0f, 0.0f};
    RHXu32 surfaceCount = 0;
    RHXu32 surfaceStart = 0;

  private:
    bool m_reflectionReady = false;
};

// Reads a key and the sub-object it names: a new object, or null (with a console error for an
// unknown key) when the key is not known or the object's data cannot be read.
InteriorSubObject* readSubObject(CStream& stream);
// Writes the object's key and then its data; false when either fails.
bool writeSubObject(const InteriorSubObject* object, CStream& stream);
