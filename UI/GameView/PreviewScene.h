// PreviewScene: the model instance of one character slot of the selection preview, and the
// builders that load a character's body and mech models into it.
#pragma once

#include "GamePlay/Common/ClientGameplayState.h"

// One slot's scene. What it holds of models belongs to the builders; the preview creates, clears
// and destroys it.
struct PreviewScene
{
    // The builders' answers of the last build (false until a build succeeds).
    bool bodyBuilt = false;
    bool mechBuilt = false;
    // Releases what the builders loaded.
    void Clear()
    {
        bodyBuilt = false;
        mechBuilt = false;
    }
};

// The 3-D side of the preview, which the game view's model code registers. The body and mech
// models of the character previews are not built yet: until an implementation is registered,
// both builders answer false (nothing loaded) and the scenes stay empty. Main thread only.
class IPreviewSceneBuilder
{
  public:
    virtual ~IPreviewSceneBuilder() = default;
    // Loads the body model and texture set the record's appearance chooses; true on success.
    virtual bool BuildCharacterBody(PreviewScene&, const CharacterRecord&) { return false; }
    // Loads the mech model and texture the record chooses; true on success.
    virtual bool BuildMech(PreviewScene&, const CharacterRecord&) { return false; }

    // The registered builder, never null (the "not available" default when none is registered).
    static IPreviewSceneBuilder& Get();
    // Null restores the default.
    static void Set(IPreviewSceneBuilder* builder);
};
