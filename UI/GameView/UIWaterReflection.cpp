// The water reflection view: the water count and its visibility rules, the reflected camera, the
// mirrored draw and the copy of its rectangle into the reflection texture.
#include "UI/GameView/UIWaterReflection.h"

#include <cstdlib>
#include <strings.h>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphHost.h"
#include "Platform/Display.h"
#include "Script/Console/Console.h"
#include "UI/GameView/GameViewWorld.h"

CUIClass<CUIWaterReflection> CUIWaterReflection::sClassRecord("CUIWaterReflection");
CUIWaterReflection* CUIWaterReflection::sReflectionView = nullptr;
RHXi32 CUIWaterReflection::sWaterCount = 0;

namespace
{
constexpr const char* kSetting = "$Config::WaterReflection";
// The drawn side starts this far below the water surface, so the shore line has no gap.
constexpr RHXf32 kClipBelowSurface = 0.5f;

// "true" in any letter case, or a number other than 0.
bool ReadBool(const char* text)
{
    return text && (strcasecmp(text, "true") == 0 || std::atof(text) != 0.0);
}

void ScriptOpenWaterReflection(CObjectBase*, RHXi32, const char** argv)
{
    CUIWaterReflection* view = CUIWaterReflection::GetReflectionView();
    if (!ReadBool(argv[1]))
    {
        if (view)
            view->ApplyVisible(false);
        Con::setVariable(kSetting, "0");
        return;
    }
    if (CUIWaterReflection::GetWaterCount() > 0 && view)
        view->ApplyVisible(true);
    Con::setVariable(kSetting, "1");
}

bool ScriptIsWaterReflectionOpen(CObjectBase*, RHXi32, const char**)
{
    return CUIWaterReflection::IsReflectionEnabled();
}
} // namespace

CUIWaterReflection::CUIWaterReflection()
{
    sReflectionView = this;
}

CUIWaterReflection::~CUIWaterReflection()
{
    m_texture.release();
    if (sReflectionView == this)
        sReflectionView = nullptr;
}

CClassBase* CUIWaterReflection::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIWaterReflection::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
}

void CUIWaterReflection::InitScriptMethods()
{
    Con::addVoidFunction("OpenWaterReflection", ScriptOpenWaterReflection, "OpenWaterReflection(boolean)", 2, 2);
    Con::addBoolFunction("IsWaterReflectionOpen", ScriptIsWaterReflectionOpen, "IsWaterReflectionOpen();", 1, 1);
}

bool CUIWaterReflection::IsReflectionEnabled()
{
    const char* value = Con::getVariable(kSetting);
    return !value || !*value || ReadBool(value);
}

void CUIWaterReflection::AddWater()
{
    ++sWaterCount;
    if (sReflectionView && IsReflectionEnabled())
        sReflectionView->ApplyVisible(true);
}

void CUIWaterReflection::RemoveWater()
{
    if (sWaterCount < 2 && sReflectionView)
        sReflectionView->ApplyVisible(false);
    --sWaterCount;
}

void CUIWaterReflection::ReflectTransform(CMatrixF& transform, const CPoint3F& n, RHXf32 d)
{
    for (int c = 0; c < 3; ++c)
    {
        const CPoint3F v = transform.GetColumn(c);
        transform.SetColumn(c, v - n * (2.0f * CPoint3F::Dot(v, n)));
    }
    const CPoint3F p = transform.GetColumn(3);
    transform.SetColumn(3, p - n * (2.0f * (CPoint3F::Dot(n, p) + d)));
    transform(3, 0) = transform(3, 1) = transform(3, 2) = 0.0f;
    transform(3, 3) = 1.0f;
}

bool CUIWaterReflection::GetCameraView(CameraQuery& camera)
{
    IGameViewWorld& world = IGameViewWorld::Get();
    world.UpdateCameraFov();
    const bool ok = world.GetCameraQuery(camera);
    if (!gClientSceneGraph)
        return ok;
    CDynamicArray<CRenderableObject*> waters;
    gClientSceneGraph->GetWaterObjects(waters);
    RHXf32 height = 0.0f;
    if (waters.Count() == 0 || !ISceneGraphHost::Get().GetWaterSurfaceHeight(waters[0], &height))
        return ok;
    CPoint3F n = waters[0]->GetTransform().GetColumn(2);
    n.NormalizeUnit();
    ReflectTransform(camera.cameraTransform, n, -n.z * height);
    gClientSceneGraph->SetMirrorFlag(true);
    m_clipPlane[0] = n.x;
    m_clipPlane[1] = n.y;
    m_clipPlane[2] = n.z;
    m_clipPlane[3] = -(height - kClipBelowSurface);
    return ok;
}

void CUIWaterReflection::DrawWorldView(const CRectI& updateRect)
{
    GLFunctionTable& gl = GLActiveTable;
    const GLdouble plane[4] = {m_clipPlane[0], m_clipPlane[1], m_clipPlane[2], m_clipPlane[3]};
    gl.glClipPlane(GL_CLIP_PLANE0, plane);
    gl.glEnable(GL_CLIP_PLANE0);
    gl.glCullFace(GL_FRONT);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gWaterReflectionPass = true;
    IGameViewWorld::Get().RenderGameWorld();
    gWaterReflectionPass = false;
    if (gClientSceneGraph)
        gClientSceneGraph->SetMirrorFlag(false);
    gl.glDisable(GL_CLIP_PLANE0);
    gl.glCullFace(GL_BACK);
    GSurface::setClipRect(updateRect);
}

void CUIWaterReflection::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    const RHXi32 w = updateRect.extent.x, h = updateRect.extent.y;
    // A rectangle of no area has nothing to reflect into and nothing to copy.
    const bool hasArea = w > 0 && h > 0;
    if (hasArea && (m_texture.isNull() || m_texture->bitmapWidth != RHXu32(w) || m_texture->bitmapHeight != RHXu32(h)))
    {
        auto* bitmap = new CGraphicImage(RHXu32(w), RHXu32(h), false, RGB);
        for (RHXu32 i = 0; i < bitmap->getByteSize(); ++i)
            bitmap->getBits()[i] = 0;
        m_texture.set(nullptr, bitmap, TextureRegistered, true);
    }
    CUIGameViewBase::OnRender(offset, updateRect);
    RenderChildren(offset, updateRect);

    GLFunctionTable& gl = GLActiveTable;
    GSurface::setViewport(updateRect);
    if (hasArea && !m_texture.isNull() && m_texture->glName)
    {
        RHXi32 clientWidth = 0, clientHeight = 0;
        Platform::GetWindowClientSize(clientWidth, clientHeight);
        gl.glBindTexture(GL_TEXTURE_2D, m_texture->glName);
        gl.glReadBuffer(GL_BACK);
        gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, updateRect.point.x, clientHeight - updateRect.point.y - h, w,
                               h);
    }
    CameraQuery query;
    if (IGameViewWorld::Get().GetCameraQuery(query))
        IGameViewWorld::Get().RenderCameraOverlays(query);
}
