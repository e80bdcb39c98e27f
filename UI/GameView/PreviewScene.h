// PreviewScene: the numbered shape instances (parts) of one character model shown outside the
// world, animated by their own clock and drawn in a fixed pose; and the builders that fill it
// from a character's appearance.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "GamePlay/Common/ClientGameplayState.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Math/Point.h"
#include "Math/Rect.h"
#include "UI/GameView/CharacterLookData.h"

// One part: a shape instance placed relative to the scene's main part (id 0), or to another part
// for an attachment.
struct PreviewPart
{
    // Game time (ms) of the last animation step.
    RHXu32 clock = 0;
    std::unique_ptr<CActorHandler> instance;
    // Interned path of the shape file.
    const char* shapePath = "";
    // Owned by the instance; null without one.
    CActorThread* thread = nullptr;
    // The node it hangs at (in the main part's shape, or the parent part's for an attachment);
    // -1 for none.
    RHXi32 parentNode = -1;
    // The part it hangs on: 0 for the main part, the parent id for an attachment.
    RHXi32 parentPart = 0;
    // The part's own "LinkPoint" node, -1 for none.
    RHXi32 linkNode = -1;
    RHXi32 id = 0;
    bool animated = false;
};

// The fixed pose a control draws its scene in.
struct PreviewPose
{
    CPoint3F translation{0.0f, 0.0f, 0.0f};
    // Degrees, applied after the translation: about z, then about x; or, with xFirst, about x
    // first.
    RHXf32 rotateZ = 0.0f;
    RHXf32 rotateX = 0.0f;
    bool xFirst = false;
    CPoint3F scale{1.0f, 1.0f, 1.0f};
    // Fixed-function light 0 (the selection preview's) while drawing.
    bool lit = false;

    static PreviewPose Creation(RHXi32 turnAngle);
    static PreviewPose SelectionPlayer();
    static PreviewPose SelectionMech();
    static PreviewPose InformationMech();
};

// The preview's scene of one character model. The controls create, clear and destroy it; the
// builders fill it. Main thread only; drawing needs the GL context.
class PreviewScene
{
  public:
    // Which control owns the scene: it chooses the error text of a missing part, and whether an
    // unnoded main part clears the scene first (creation).
    enum class Kind
    {
        Creation,
        Selection,
        Information
    };
    // What the idle animation is restarted on when it ends.
    enum class Model
    {
        Player,
        Mech
    };

    explicit PreviewScene(Kind kind = Kind::Selection) : m_kind(kind) {}
    PreviewScene(const PreviewScene&) = delete;
    PreviewScene& operator=(const PreviewScene&) = delete;
    ~PreviewScene() { Clear(); }

    // Loads a part (shape initialised through the actor repository, its own material list with
    // every texture the skin when a skin path is given, detail clamped to the shape's last level)
    // and inserts it under id unless one is there already. False when the shape or the skin does
    // not load.
    bool LoadPart(RHXi32 id, const char* shapePath, const char* skinPath, RHXi32 parentNode, RHXi32 detail);
    // With an empty node name the part hangs nowhere (a creation scene's part 0 clears the scene
    // first); otherwise at that node of the main part's shape (nothing when the node is unknown).
    bool AddPart(RHXi32 id, const char* shapePath, const char* skinPath, const char* nodeName, RHXi32 detail);
    // As AddPart, without a skin and at a node of the parent part's shape; attachments 8 to 11
    // start their animation thread at once.
    bool AddAttachment(RHXi32 id, RHXi32 parentId, const char* shapePath, const char* nodeName, RHXi32 detail);
    void RemovePart(RHXi32 id);
    // Every part removed.
    void Clear();
    // Starts the named sequence on the part with a 0.25 s transition; false when the part, the
    // sequence or a thread is missing (the part keeps its animation).
    bool PlayAnimation(RHXi32 id, const char* animationName, RHXf32 timeScale);
    // The id of the part hanging at that node of the main part; -1 when none.
    RHXi32 FindPartAtNode(const char* nodeName) const;

    const PreviewPart* FindPart(RHXi32 id) const;
    RHXu32 PartCount() const { return static_cast<RHXu32>(m_parts.size()); }
    bool IsEmpty() const { return m_parts.empty(); }
    Kind GetKind() const { return m_kind; }

    // Advances every animated part to the game time, restarting an ended non-looping idle
    // animation of the main part, and draws the parts under the pose (the current model-view
    // matrix is kept).
    void Draw(const PreviewPose& pose);
    // A view's world drawing around its scenes: the depth buffer cleared, the depth test on
    // (less-or-equal) over the model-view matrix; then the depth test off, the clip rectangle the
    // update rectangle and the drawing state reset.
    static void BeginViewDrawing();
    static void EndViewDrawing(const CRectI& updateRect);

    // ---- What the builders keep between builds ----
    // The animation last started on the model, and the parts it was started on.
    std::string animationName;
    std::vector<RHXi32> animatedParts;
    Model model = Model::Player;
    // The mech values the model was built from; baseLoaded once the skeleton is in, the
    // equipment once loaded, the current stance (-1: none yet).
    CharacterLookData built;
    bool baseLoaded = false;
    bool equipmentLoaded = false;
    RHXi32 stance = -1;
    // The builders' answers of the last build (false until a build succeeds).
    bool bodyBuilt = false;
    bool mechBuilt = false;

  private:
    // The part's placement in the main part's space; false when its parent is missing.
    bool Placement(const PreviewPart& part, CMatrixF& out, RHXi32 depth) const;
    void StepAnimation(PreviewPart& part, RHXu32 now);

    Kind m_kind;
    std::unordered_map<RHXi32, std::unique_ptr<PreviewPart>> m_parts;
};

// The 3-D side of the previews, which the client's start-up registers. Until an implementation is
// registered both builders answer false (nothing loaded) and the scenes stay empty. Main thread
// only.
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
