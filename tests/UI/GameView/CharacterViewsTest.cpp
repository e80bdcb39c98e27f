// The views that show a character or a scene outside the world, over the preview shapes: the
// creation preview's values, turn and rebuilds and its lit model on Mesa, the selection preview's
// drawn slot with the real model builder, and the login scene's actors, thread and first frames.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemDataRecord.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Network/GameConn.h"
#include "PreviewFixture.h"
#include "RecordingCanvas.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UISkinnedButton.h"
#include "UI/Controls/UIText.h"
#include "UI/GameView/PreviewModelBuilder.h"
#include "UI/GameView/UILoginScene.h"
#include "UI/GameView/UIPlayerCreatePreview.h"
#include "UI/GameView/UIPlayerInfoView.h"
#include "UI/GameView/UIPlayerSelectPreview.h"

using namespace PreviewTest;

namespace
{
const CClassBase* const kScreenClasses[] = {&CUIButton::sClassRecord, &CUIText::sClassRecord};

class CharacterViewsTest : public PreviewFixture
{
  protected:
    void SetUp() override
    {
        PreviewFixture::SetUp();
        for (const CClassBase* record : kScreenClasses)
            ASSERT_NE(record->m_namespace, nullptr);
        IPreviewSceneBuilder::Set(&m_builder);
        GetClientGameplayState().ClearCharacterList();
        InstallFont(12);
        DeclareDefaultProfile();
        // The font's install looked the files up without the shapes' folder.
        RescanData();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {m_gl.Width(), m_gl.Height()};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
    }
    void TearDown() override
    {
        GetClientGameplayState().ClearCharacterList();
        IPreviewSceneBuilder::Set(nullptr);
        PreviewFixture::TearDown();
    }
    template <typename T> T* Make(const std::string& script, const char* name)
    {
        Eval(script + " TestCanvas.addObject(" + name + ");");
        return dynamic_cast<T*>(CUIControlBase::AsControl(LookupObject(name)));
    }
    // Clears the picture to black and renders the control over the whole window.
    void Render(CUIControlBase* control)
    {
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        CRectI all;
        all.Set(0, 0, m_gl.Width(), m_gl.Height());
        GSurface::setClipRect(all);
        control->OnRender({0, 0}, all);
        GLActiveTable.glFinish();
    }
    // The bounding box (x0, y0, x1, y1 in window pixels, y up) of the pixels that are not black;
    // the count of them.
    int Lit(int box[4]) const
    {
        int count = 0;
        box[0] = box[1] = 1 << 20;
        box[2] = box[3] = -1;
        for (int y = 0; y < m_gl.Height(); ++y)
            for (int x = 0; x < m_gl.Width(); ++x)
            {
                unsigned char p[4];
                m_gl.ReadPixel(x, y, p);
                if (p[0] + p[1] + p[2] > 30)
                {
                    ++count;
                    box[0] = std::min(box[0], x);
                    box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x);
                    box[3] = std::max(box[3], y);
                }
            }
        return count;
    }
    void Characters(int count)
    {
        const char* names[] = {"Aster", "Briar", "Cedar"};
        for (int i = 0; i < count; ++i)
        {
            CharacterLookData look;
            std::memcpy(look.Bytes().data() + CharacterLookData::kCharacterName, names[i], std::strlen(names[i]));
            look.Bytes()[CharacterLookData::kSex] = 0;
            GetClientGameplayState().AddCharacter(look.Bytes().data());
        }
    }
    CUIPlayerSelectPreview* SelectScreen()
    {
        std::string script = "new CUIControlBase(GUILogin04) { extent = \"64 64\";";
        for (int i = 1; i <= 3; ++i)
            script += " new CUIButton(GUILogin04_Button_selchar" + std::to_string(i) + ") {};";
        script += " new CUIButton(GUILogin04_ButtonLoad) {}; new CUIButton(GUILogin04_ButtonDelete) {};"
                  " new CUIButton(GUILogin04_ButtonCreate) {};"
                  " new CUIText(GUILogin04_PlayerName) {}; new CUIText(GUILogin04_LevelName) {};"
                  " new CUIText(GUILogin04_MapName) {};"
                  " new CUIPlayerSelectPreview(Preview) { extent = \"64 64\"; }; };";
        return Make<CUIControlBase>(script, "GUILogin04")
                   ? dynamic_cast<CUIPlayerSelectPreview*>(CUIControlBase::AsControl(LookupObject("Preview")))
                   : nullptr;
    }

    PreviewModelBuilder m_builder;
    RecordingCanvas* m_canvas = nullptr;
};

TEST_F(CharacterViewsTest, creationSettersTurnAndRebuild)
{
    auto* view = Make<CUIPlayerCreatePreview>("new CUIPlayerCreatePreview(Create) { extent = \"64 64\"; };", "Create");
    ASSERT_NE(view, nullptr);
    // The first wake-up builds the default model: sex 1, every value 1.
    ASSERT_NE(view->GetScene(), nullptr);
    ASSERT_NE(view->GetScene()->FindPart(0), nullptr);
    EXPECT_STREQ(view->GetScene()->FindPart(0)->shapePath, "Data/Character/Player/Player_02.dts");

    Eval("Create.SetPlayerSex(0);");
    EXPECT_TRUE(view->NeedsRebuild());
    Eval("Create.UpdateData();");
    EXPECT_STREQ(view->GetScene()->FindPart(0)->shapePath, "Data/Character/Player/Player_01.dts");
    EXPECT_STREQ(view->GetScene()->FindPart(1)->shapePath, "Data/Character/Player/Player_01_001.dts");

    // A setter with the stored value clears the flag: the next update changes nothing.
    Eval("Create.SetPlayerHair(3); Create.SetPlayerHairSkin(2); Create.SetPlayerFace(1);");
    EXPECT_FALSE(view->NeedsRebuild());
    const CActorHandler* hair = view->GetScene()->FindPart(3)->instance.get();
    Eval("Create.UpdateData();");
    EXPECT_EQ(view->GetScene()->FindPart(3)->instance.get(), hair);
    Eval("Create.SetPlayerBodySkin(1); Create.SetPlayerFaceSkin(4);");
    EXPECT_TRUE(view->NeedsRebuild());
    EXPECT_EQ(view->GetAppearance().hair, 3);
    EXPECT_EQ(view->GetAppearance().faceSkin, 4);

    Eval("Create.RotationLeft(); Create.RotationLeft(); Create.RotationLeft();");
    EXPECT_EQ(view->GetTurnAngle(), -60);
    EXPECT_FLOAT_EQ(PreviewPose::Creation(view->GetTurnAngle()).rotateZ, 120.0f);
    Eval("Create.RotationRight(); Create.RotationLocate();");
    EXPECT_EQ(view->GetTurnAngle(), 0);
    EXPECT_FLOAT_EQ(PreviewPose::Creation(view->GetTurnAngle()).rotateZ, 180.0f);

    // Hidden and shown again with the flag clear: no model until a setter and an update.
    Eval("Create.SetPlayerFace(1);");
    view->OnHide();
    EXPECT_EQ(view->GetScene(), nullptr);
    view->SleepTree();
    ASSERT_TRUE(view->OnWakeUp());
    ASSERT_NE(view->GetScene(), nullptr);
    EXPECT_TRUE(view->GetScene()->IsEmpty());
    Eval("Create.SetPlayerFace(2); Create.SetPlayerFace(1); Create.SetPlayerSex(1); Create.UpdateData();");
    EXPECT_FALSE(view->GetScene()->IsEmpty());
}

TEST_F(CharacterViewsTest, theCreationPreviewDrawsItsModelRightOfTheMiddle)
{
    auto* view = Make<CUIPlayerCreatePreview>("new CUIPlayerCreatePreview(Create) { extent = \"64 64\"; };", "Create");
    ASSERT_NE(view, nullptr);
    // The camera after wake-up: behind the focus point along +y at the wake-up distance.
    CameraQuery camera;
    ASSERT_TRUE(view->GetCameraView(camera));
    const CPoint3F at = camera.cameraTransform.GetColumn(3);
    EXPECT_NEAR(at.x, -0.75f, 1e-5f);
    EXPECT_NEAR(at.y, -3.5f, 1e-5f);
    EXPECT_NEAR(at.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.fov, 0.7f);

    // An empty scene leaves the background.
    Eval("Create.SetPlayerSex(7); Create.UpdateData();");
    Render(view);
    int box[4];
    EXPECT_EQ(Lit(box), 0);

    Eval("Create.SetPlayerSex(0); Create.UpdateData();");
    Render(view);
    const int lit = Lit(box);
    EXPECT_GT(lit, 4);
    // The model stands 0.75 right of the camera's axis and a little below it.
    EXPECT_GT(box[0], 32);
    EXPECT_LT(box[2], 64);
    EXPECT_LT(box[1], 34);
    EXPECT_GT(box[3], 20);
    unsigned char p[4];
    m_gl.ReadPixel((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, p);
    EXPECT_GT(p[0], p[2]); // the red skin
}

TEST_F(CharacterViewsTest, theSelectionDrawsOnlyASelectedSlotWithinTheList)
{
    Characters(1);
    CUIPlayerSelectPreview* view = SelectScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->DrawnSlot(), 0);
    EXPECT_FALSE(view->CharacterPreview(0).IsEmpty());
    EXPECT_FALSE(view->MechPreview(0).IsEmpty());
    EXPECT_TRUE(view->CharacterPreview(0).bodyBuilt);
    EXPECT_TRUE(view->MechPreview(0).mechBuilt);
    Render(view);
    int box[4];
    EXPECT_GT(Lit(box), 0);

    // A selection past the list is kept but draws nothing and reads no record.
    Eval("Preview.SetSelectedIndex(2);");
    EXPECT_EQ(Eval("return Preview.GetSelectedIndex();"), "2");
    EXPECT_EQ(view->DrawnSlot(), -1);
    Render(view);
    EXPECT_EQ(Lit(box), 0);
    EXPECT_EQ(view->SlotCount(), 1u);

    // A new list: the scenes are made again for three characters and the selection drawn.
    Characters(2);
    Eval("Preview.ClearPlayerInfos(); Preview.OnResetPreview();");
    EXPECT_EQ(view->SlotCount(), 3u);
    EXPECT_EQ(view->DrawnSlot(), 0);
    EXPECT_FALSE(view->CharacterPreview(0).IsEmpty());
    EXPECT_TRUE(view->CharacterPreview(2).IsEmpty());
    Eval("Preview.SetSelectedIndex(2);");
    EXPECT_FALSE(view->CharacterPreview(2).IsEmpty());
    Render(view);
    EXPECT_GT(Lit(box), 0);

    // No characters: nothing drawn.
    GetClientGameplayState().ClearCharacterList();
    Eval("Preview.OnResetPreview();");
    EXPECT_EQ(view->SlotCount(), 0u);
    EXPECT_EQ(view->DrawnSlot(), -1);
    Render(view);
    EXPECT_EQ(Lit(box), 0);
}

TEST_F(CharacterViewsTest, theSelectionKeepsTheMouseWhileItsButtonIsHeldOnlyWhenActive)
{
    Characters(1);
    CUIPlayerSelectPreview* view = SelectScreen();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsAwake());
    UIEvent press;
    // Not active: the press takes nothing.
    view->SetActiveFlag(false);
    view->OnMouseDown(press);
    EXPECT_EQ(m_canvas->lockHolder, nullptr);
    view->SetActiveFlag(true);
    view->OnMouseDown(press);
    EXPECT_EQ(m_canvas->lockHolder, view);
    view->OnMouseUp(press);
    EXPECT_EQ(m_canvas->lockHolder, nullptr);
    // Hidden: no capture either.
    view->ApplyVisible(false);
    view->OnMouseDown(press);
    EXPECT_EQ(m_canvas->lockHolder, nullptr);
}

TEST_F(CharacterViewsTest, theLoginSceneLoadsFromSlotZeroAndShowsItsModelAfterAHundredFrames)
{
    // Slot 0 empty: nothing loads, whatever the later slots name.
    auto* empty = Make<CUILoginScene>("new CUILoginScene(EmptyScene) { extent = \"64 64\";"
                                      " SceneActorFilename[1] = \"Data/Scene/Login.dts\";"
                                      " SceneActorFilename[2] = \"Data/Scene/Login.dts\"; };",
                                      "EmptyScene");
    ASSERT_NE(empty, nullptr);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(empty->GetActor(slot), nullptr) << slot;

    auto* scene = Make<CUILoginScene>("new CUILoginScene(Scene) { extent = \"64 64\";"
                                      " SceneActorFilename[0] = \"Data/Scene/Login.dts\";"
                                      " SceneActorFilename[1] = \"Data/Scene/Missing.dts\";"
                                      " SceneActorFilename[2] = \"Data/Scene/Still.dts\";"
                                      " BackgroundImageName = \"Data/Scene/LoginBack\"; };",
                                      "Scene");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->GetActor(0), nullptr);
    // A missing slot stops the loading: the slot after it stays empty.
    EXPECT_EQ(scene->GetActor(1), nullptr);
    EXPECT_EQ(scene->GetActor(2), nullptr);
    ASSERT_NE(scene->GetThread(0), nullptr);
    const CActorGeometry* shape = scene->GetActor(0)->GetShape();
    EXPECT_EQ(scene->GetThread(0)->GetSequence(), shape->FindSequence(shape->FindName("Sequence01")));
    Eval("Scene.SetSceneID();");
    EXPECT_FLOAT_EQ(scene->m_cameraFov, 0.45f);

    for (int frame = 0; frame < 100; ++frame)
    {
        Render(scene);
        EXPECT_FALSE(scene->DrewModel()) << frame;
    }
    EXPECT_TRUE(scene->HasBackground());
    Render(scene);
    EXPECT_TRUE(scene->DrewModel());

    // Hidden and shown again: the count starts over.
    scene->OnHide();
    EXPECT_EQ(scene->GetActor(0), nullptr);
    EXPECT_FALSE(scene->HasBackground());
    scene->SleepTree();
    ASSERT_TRUE(scene->OnWakeUp());
    EXPECT_NE(scene->GetActor(0), nullptr);
    Render(scene);
    EXPECT_FALSE(scene->DrewModel());
    EXPECT_EQ(scene->GetFrameCount(), 1);
}

TEST_F(CharacterViewsTest, theInformationViewFollowsThePlayersMechAndKeepsItsModelWithoutAPartner)
{
    // No game connection: nothing to show.
    auto* view = Make<CUIPlayerInfoView>("new CUIPlayerInfoView(Info) { extent = \"64 64\"; };", "Info");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetScene(), nullptr);

    CGameConn* connection = CGameConn::CreateServerConnection(NetAddress{}, 1, 2);
    auto* self = new Player;
    self->m_mechModel = 11;
    self->m_mechSkin = 1;
    connection->SetControlObject(self);
    EXPECT_EQ(Eval("return Info.OnResetPreview();"), "1");
    ASSERT_NE(view->GetScene(), nullptr);
    ASSERT_NE(view->GetScene()->FindPart(1), nullptr);
    EXPECT_EQ(view->GetShownPlayer(), self);
    const CActorHandler* body = view->GetScene()->FindPart(1)->instance.get();

    // Without the appearance flag a frame rebuilds nothing; with it the changed skin is loaded.
    self->m_mechSkin = 21;
    Render(view);
    EXPECT_EQ(view->GetScene()->FindPart(1)->instance.get(), body);
    self->m_appearanceChanged = true;
    Render(view);
    EXPECT_FALSE(self->m_appearanceChanged);
    EXPECT_TRUE(Printed("Loading object Data/Character/Machine/Machine_01_001A1.dts"));
    EXPECT_EQ(view->GetScene()->built.MechSkin(), 21);
    // A stance change alone restarts the stance animation without loading a shape.
    gPrints.clear();
    self->m_stance = 1;
    self->m_appearanceChanged = true;
    Render(view);
    EXPECT_EQ(view->GetScene()->animationName, "Stance1_Action00");
    EXPECT_FALSE(Printed("Loading object"));

    // Another player's view without a partner: false, the model kept.
    Eval("Info.bIsOtherPlayer = true;");
    EXPECT_EQ(Eval("return Info.OnResetPreview();"), "0");
    EXPECT_EQ(view->GetShownPlayer(), self);
    ASSERT_NE(view->GetScene()->FindPart(1), nullptr);

    // With a partner its mech is shown; when the partner goes the model stays as it was.
    auto* partner = new Player;
    partner->m_mechModel = 11;
    partner->m_mechSkin = 1;
    self->SetInteractObject(partner);
    EXPECT_EQ(Eval("return Info.OnResetPreview();"), "1");
    EXPECT_EQ(view->GetShownPlayer(), partner);
    EXPECT_EQ(view->GetScene()->built.MechSkin(), 1);
    delete partner;
    EXPECT_EQ(view->GetShownPlayer(), nullptr);
    Render(view);
    EXPECT_NE(view->GetScene()->FindPart(1), nullptr);
    EXPECT_EQ(view->GetScene()->built.MechSkin(), 1);

    connection->DeleteObject();
    delete self;
}

// The information view dresses the mech from the items of the player's equipment container, and
// its items need no model flag: a blade worn in the right hand hangs at the link point of its
// effect slot, and goes when the player takes it off.
TEST_F(CharacterViewsTest, theInformationViewHangsTheItemsOfThePlayersEquipmentAndFollowsThem)
{
    LoadItems({ModelItem(21001, "ITEM02_1_001", 2, 1, "Blade.dts", 0)});
    WriteShape("Data/Item/Weapon/Blade.dts", "node Root - 0 0 0\n"
                                             "node LinkPoint Root 0 0 0\n"
                                             "material skin bone\n"
                                             "box Edge Root skin 0 0 0.5 0.05 0.05 0.5\n"
                                             "detail High 32 Edge\n");
    RescanData();
    auto* view = Make<CUIPlayerInfoView>("new CUIPlayerInfoView(Info) { extent = \"64 64\"; };", "Info");
    ASSERT_NE(view, nullptr);
    CGameConn* connection = CGameConn::CreateServerConnection(NetAddress{}, 1, 2);
    auto* self = new Player;
    self->m_mechModel = 11;
    self->m_mechSkin = 1;
    ItemDataRecord worn = ItemDataRecord::Blank();
    worn.ItemId = 21001;
    worn.Count = 1;
    ASSERT_TRUE(self->SetEquipmentItem(9, OwnItemShortcut(CreateItemShortcut(worn))));
    connection->SetControlObject(self);

    EXPECT_EQ(Eval("return Info.OnResetPreview();"), "1");
    const PreviewPart* blade = view->GetScene()->FindPart(4);
    ASSERT_NE(blade, nullptr);
    EXPECT_STREQ(blade->shapePath, "Data/Item/Weapon/Blade.dts");
    const CActorGeometry* skeleton = view->GetScene()->FindPart(0)->instance->GetShape();
    EXPECT_EQ(blade->parentNode, skeleton->FindNode(skeleton->FindName("Link02Point")));

    self->ClearEquipmentItem(9);
    self->m_appearanceChanged = true;
    Render(view);
    EXPECT_EQ(view->GetScene()->FindPart(4), nullptr);

    connection->DeleteObject();
    delete self;
}
} // namespace
