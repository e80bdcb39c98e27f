// Sub-objects of a detail level (extra objects stored in the ".dif" file with a type key, cloned
// for every placed interior) and the keyed sub-object stream. The one kind is the mirror.
#pragma once

#include <memory>

#include "Common/Stream.h"
#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"
#include "Graphics/Scene/SceneGraphState.h"

class CInteriorInstance;
class CSceneTraversalState;
class CTextureRef;
class Interior;
class InteriorSubObject;

// The render image of one sub-object for one traversal: opaque, sort kind 2. Its object is the
// owning instance, which hands the drawing to the sub-object.
class SubObjectRenderImage : public CSceneGraphState
{
  public:
    ~SubObjectRenderImage() override = default;

    InteriorSubObject* subObject = nullptr;
    // The detail level of the pass that produced the image.
    RHXu32 detailLevel = 0;
};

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
    // A render image for this traversal (the state owns it once inserted), or none. camera is the
    // camera position in the owner's object space with its scale divided out.
    virtual SubObjectRenderImage* GetRenderImage(CSceneTraversalState* state, const CPoint3F& camera) = 0;
    // Draws the image the sub-object made.
    virtual void RenderObject(CSceneTraversalState*, SubObjectRenderImage*) {}

    // The portal hooks of a sub-object that opens a view of the scene; the owning instance is the
    // portal object the traversal knows and hands each call to the sub-object of the portal key.
    virtual void TransformPortalModelview(const CMatrixF& in, CMatrixF* out) { *out = in; }
    virtual void TransformPortalPosition(CPoint3F*) {}
    virtual bool ComputePortalFrustum(const RHXf64*, RHXf64, RHXf64, const RHXi32*, RHXf64*, RHXi32*, bool)
    {
        return false;
    }
    virtual void OpenPortal(CSceneTraversalState*, CSceneTraversalState*) {}
    virtual void ClosePortal(CSceneTraversalState*, CSceneTraversalState*) {}
    virtual void GetPortalPlane(CPlaneF* plane) { *plane = {0.0f, 0.0f, 1.0f, 0.0f}; }

    CInteriorInstance* getOwner() const { return m_owner; }

  protected:
    CInteriorInstance* m_owner = nullptr;
};

// A mirror: consecutive surfaces of a detail level that reflect the scene.
class MirrorSubObject : public InteriorSubObject
{
  public:
    static constexpr RHXu32 kKey = 1;

    // The portal point lies this far in front of the mirror plane (object space).
    static constexpr RHXf32 kPortalPointOffset = 0.01f;
    // A camera nearer the plane than this (or behind it) sees no mirror.
    static constexpr RHXf32 kMinCameraDistance = 0.005f;
    // Depth at which OpenPortal lays the mirror's polygons (normalised device z).
    static constexpr RHXf32 kPortalDepth = 0.9999f;
    static constexpr const char* kOverlayTexture = "special/whiteAlpha0";

    MirrorSubObject();
    // Releases the overlay texture.
    ~MirrorSubObject() override;

    RHXu32 GetSubObjectKey() const override { return kKey; }
    // The eight fields after the key, 4 bytes each; false when the stream is already in error or
    // a field cannot be read.
    bool Read(CStream& stream) override;
    bool Write(CStream& stream) const override;
    bool RenderDetailDependent() const override { return true; }
    RHXu32 GetZone() const override { return zone; }
    InteriorSubObject* Clone(CInteriorInstance* instance) const override;
    // Recomputes the reflection.
    void NoteTransformChange() override { setupReflection(); }
    // No image when the camera is behind the mirror plane or within kMinCameraDistance of it;
    // otherwise the image, and the mirror asks the traversal for a mirrored view through it.
    SubObjectRenderImage* GetRenderImage(CSceneTraversalState* state, const CPoint3F& camera) override;
    // The mirror surface drawn translucently over the reflection.
    void RenderObject(CSceneTraversalState* state, SubObjectRenderImage* image) override;

    void TransformPortalModelview(const CMatrixF& in, CMatrixF* out) override;
    void TransformPortalPosition(CPoint3F* point) override;
    bool ComputePortalFrustum(const RHXf64* oldFrustum, RHXf64 nearPlane, RHXf64 farPlane, const RHXi32* oldViewport,
                              RHXf64* frustum, RHXi32* viewport, bool flipCull) override;
    // Lays depth 0.9999 through the mirror's polygons (and a near depth around them) in the view's
    // rectangle, so that the reflection lands only inside the mirror's outline.
    void OpenPortal(CSceneTraversalState* state, CSceneTraversalState* parent) override;
    // Clears the view's rectangle to the far depth without touching the colours, then writes the
    // mirror's true depth through a transparent overlay.
    void ClosePortal(CSceneTraversalState* state, CSceneTraversalState* parent) override;
    // The mirror plane in world space.
    void GetPortalPlane(CPlaneF* plane) override;

    // The reflection across the mirror plane in world space: the plane is carried through the
    // owner's transform and scale and normalised, so that a scaled interior reflects exactly.
    void setupReflection();
    bool isReflectionReady() const { return m_reflectionReady; }
    const CMatrixF& getReflection() const { return m_reflection; }
    // The mirror plane of the level in object space (the first surface's, flipped by its plane
    // reference); false when the level or the surface does not exist.
    bool getMirrorPlane(CPlaneF& plane) const;
    // The scene zone the mirror lies in.
    RHXi32 getSceneZone() const;
    bool hasOverlayTexture() const { return m_overlay != nullptr; }

    RHXu32 detailLevel = 0;
    RHXu32 zone = 0;
    RHXf32 alphaLevel = 1.0f;
    CPoint3F centre{0.0f, 0.0f, 0.0f};
    RHXu32 surfaceCount = 0;
    RHXu32 surfaceStart = 0;

  private:
    // The level whose surfaces form the mirror, or null.
    Interior* getLevel() const;
    CMatrixF ownerTransform() const;
    CPoint3F ownerScale() const;
    // The mirror's surfaces that exist in the level, as [start, end).
    bool surfaceRange(const Interior* level, RHXu32& start, RHXu32& end) const;
    void drawPolygonStrips(const Interior* level, RHXu32 start, RHXu32 end) const;

    bool m_reflectionReady = false;
    // Set once a winding longer than the outline's capacity was cut (one warning per mirror).
    bool m_warnedOutline = false;
    std::unique_ptr<CTextureRef> m_overlay;
    CMatrixF m_reflection;
};

// Reads a key and the sub-object it names: a new object, or null (with a console error for an
// unknown key) when the key is not known or the object's data cannot be read.
InteriorSubObject* readSubObject(CStream& stream);
// Writes the object's key and then its data; false when either fails.
bool writeSubObject(const InteriorSubObject* object, CStream& stream);
