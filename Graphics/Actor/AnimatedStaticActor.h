// CAnimatedStaticActor: a static actor that plays one ambient animation of its shape for as long as
// it exists; everything else (shape, placement, ghost update, collision, drawing) is the static
// actor's.
#pragma once

#include "Graphics/Actor/StaticActor.h"

class CActorThread;

// The sequence played is the shape's "ambient", else its "effect", else its "Sequence01"; with
// none of them the actor stands still. The thread only advances in frames in which the actor is
// drawn, then by the whole time since the last drawn frame. Main thread only.
class CAnimatedStaticActor : public CStaticActor
{
  public:
    CAnimatedStaticActor() = default;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CAnimatedStaticActor> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CStaticActor::sClassRecord; }
    static void InitPersistFields();

    bool OnAdd() override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    CActorThread* GetAmbientThread() const { return m_ambient; }
    RHXu32 GetLastAdvance() const { return m_lastAdvance; }

  protected:
    // A new shape of a ghost update plays its own ambient sequence.
    void OnShapeInstanceChanged() override;

  private:
    void StartAmbient();

    bool m_started = false;
    CActorThread* m_ambient = nullptr;
    RHXu32 m_lastAdvance = 0;
};
