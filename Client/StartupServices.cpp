// The default start-up and shutdown services: each calls its owner.
#include "Client/StartupServices.h"

#include <algorithm>
#include <cstring>

#include "Audio/AudioManagerEx.h"
#include "Audio/AudioProfile.h"
#include "Audio/SoundRecord.h"
#include "Client/AlertBox.h"
#include "Client/ClientUtilities.h"
#include "Client/GameSettingsServices.h"
#include "Client/MainWindow.h"
#include "Client/ModelPreload.h"
#include "Client/PreloadEvent.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/Common/GameplayTables.h"
#include "GamePlay/Common/LocalObjectDB.h"
#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "Graphics/Effects/Beam.h"
#include "GamePlay/GameObjects/GameLinkTargetTable.h"
#include "GamePlay/GameObjects/GlobalParam.h"
#include "Graphics/Effects/Missile.h"
#include "GamePlay/GameObjects/AIPath.h"
#include "GamePlay/GameObjects/WorldServices.h"
#include "GamePlay/Interface/GameplayFunctions.h"
#include "GamePlay/Interface/WordFilter.h"
#include "GamePlay/Items/ItemTables.h"
#include "GamePlay/GameObjects/MonsterDataRepository.h"
#include "GamePlay/GameObjects/NpcDataRepository.h"
#include "GamePlay/GameObjects/NpcLocationTable.h"
#include "GamePlay/GameObjects/NpcMarkAddonTable.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerDataRepository.h"
#include "GamePlay/GameObjects/ShopGoodsList.h"
#include "GamePlay/GameObjects/TitleTable.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/Actor/ShapeDetailManager.h"
#include "Graphics/Actor/ShapeVariables.h"
#include "Graphics/Effects/EffectTables.h"
#include "Graphics/Effects/ParticleEmitterNode.h"
#include "Graphics/GrafX/GraphicsQuality.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "Graphics/GrafX/PixelRoutines.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Indoor/InteriorPlacementList.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/GrassRecordList.h"
#include "Graphics/Landscape/WaterListSection.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/DynamicShadowManager.h"
#include "Graphics/Lighting/LightManagerHost.h"
#include "Graphics/Lighting/LightingServices.h"
#include "Graphics/Lighting/SceneLighting.h"
#include "Input/ActionMap.h"
#include "Input/ImeManager.h"
#include "Math/MathRoutineTable.h"
#include "Math/RandomGen.h"
#include "Network/ChatEmoteTable.h"
#include "Network/ChatSocket.h"
#include "Network/NetConn.h"
#include "Network/NetworkEntry.h"
#include "Network/SocketLayer.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleWindow.h"
#include "Platform/Processor.h"
#include "Platform/ReportHandler.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/EvalState.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "Client/ClientGroundLighting.h"
#include "Client/ClientSceneHost.h"
#include "Client/TerrainPathGrid.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphHost.h"
#include "Script/Objects/SetBase.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/GameView/MapPictures.h"
#include "UI/GameView/UICommanderHud.h"
#include "UI/HUD/ItemTooltipTexts.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/Core/UIStyle.h"
#include "UI/Text/UITextEdit.h"
#include "Video/VideoDevice.h"

namespace
{
CStartupServices gDefaultServices;
CStartupServices* gServices = &gDefaultServices;

// The game-object tables by their owners' names.
// The tables of the other subsystems that the load step reads, by their owners' names.
struct OwnerLoad
{
    const char* owner;
    bool (*load)(const char* path);
};

const OwnerLoad kOwnerLoads[] = {
    {"SpellRepository", SpellRepository::Load},
    {"ItemRepository", ItemRepository::Load},
    {"ItemPropertyTables", [](const char*) { return ItemPropertyTables::Load(); }},
    {"LuckyStarData", LuckyStarData::Load},
    {"HotKeyTable",
     [](const char*) {
         // The table is made just before its load.
         if (!gHotKeyTable)
             gHotKeyTable = new HotKeyTable();
         return gHotKeyTable->Load();
     }},
    {"MarketInfoTable", MarketInfoTable::Load},
    {"CAutoDirectDataTable", CAutoDirectDataTable::Load},
    {"PrecipitationTable", PrecipitationTable::Load},
    {"EspecialMissionList", [](const char* path) { return g_EspecialMissions.Load(path); }},
    {"StatusRepository", StatusRepository::Load},
    {"ParticleRepository", ParticleRepository::Load},
    {"PrescriptionTable", PrescriptionTable::Load},
    {"AreaTriggerTable", AreaTriggerTable::Load},
    {"SuitRepository", SuitRepository::Load},
    {"LightObjectDataTable", LightObjectDataTable::load},
};

const OwnerLoad* FindOwnerLoad(const char* owner)
{
    for (const OwnerLoad& load : kOwnerLoads)
        if (std::strcmp(load.owner, owner) == 0)
            return &load;
    return nullptr;
}

CGameDataTable* FindDataTable(const char* owner)
{
    CGameDataTable* const tables[] = {
        &NpcDataRepository::Instance(),   &MonsterDataRepository::Instance(), &CShopGoodsList::Instance(),
        &CObjectAddonRepository::Instance(), &PlayerDataRepository::Instance(), &CNpcLocationTable::Instance(),
        &CPointLinkTable::Instance(),     &CTitleTable::Instance(),      &ActionSequenceTable::Instance(),
        &NpcRoleTextTable::Instance(),    &NpcMarkAddonTable::Instance(),
    };
    for (CGameDataTable* table : tables)
        if (std::strcmp(table->OwnerName(), owner) == 0)
            return table;
    return nullptr;
}
} // namespace

CStartupServices& StartupServices()
{
    return *gServices;
}

void SetStartupServices(CStartupServices* services)
{
    gServices = services ? services : &gDefaultServices;
}

bool CStartupServices::SocketStartup()
{
    return ::SocketStartup();
}

void CStartupServices::AlertOK(const char* caption, const char* text)
{
    ::AlertOK(caption, text);
}

void CStartupServices::CreateReportHandler()
{
    ::CreateReportHandler();
}

void CStartupServices::ScratchCreate(RHXu32 size)
{
    ::ScratchCreate(size);
}

void CStartupServices::CreateStringTable()
{
    CStringTable::Create();
}

void CStartupServices::InitTextureManager()
{
    CTextureManager::init();
}

void CStartupServices::CreateResourceManager()
{
    ::CreateResourceManager();
}

void CStartupServices::RegisterBitmapLoaders()
{
    ::RegisterBitmapLoaders(*gResourceManager);
}

void CStartupServices::RegisterFontLoader()
{
    ::RegisterFontLoader(*gResourceManager);
}

void CStartupServices::RegisterInteriorLoader()
{
    ::RegisterInteriorLoader(*gResourceManager);
}

void CStartupServices::RegisterTerrainLoader()
{
    ::RegisterTerrainLoader(*gResourceManager);
}

void CStartupServices::RegisterShapeLoader()
{
    RegisterActorGeometryLoader(*gResourceManager);
}

void CStartupServices::RegisterMaterialListLoader()
{
    ::RegisterMaterialListLoader(*gResourceManager);
}

void CStartupServices::RegisterBuiltinTypes()
{
    Con::registerBuiltinTypes();
}

void CStartupServices::RegisterMathTypes()
{
    Con::registerMathTypes();
}

void CStartupServices::RegisterControlProfileType()
{
    registerUIStyleType();
}

void CStartupServices::ConsoleInit()
{
    Con::init();
}

void CStartupServices::InitNetwork()
{
    ::InitNetwork();
}

RHXu32 CStartupServices::DetectProcessor()
{
    ::DetectProcessor();
    return gProcessor.features;
}

void CStartupServices::InitMathLibrary(RHXu32 requested, RHXu32 detectedFeatures)
{
    ::InitMathLibrary(requested, detectedFeatures);
}

void CStartupServices::InitPlatform()
{
    ::InitPlatform(IsConsoleEnabled());
}

void CStartupServices::SelectPixelRoutines(RHXu32 detectedFeatures)
{
    ::SelectPixelRoutines(detectedFeatures);
}

void CStartupServices::InitIme()
{
    if (CImeManager* ime = CImeManager::Get())
        ime->Init();
}

void CStartupServices::RegisterGameplayFunctions()
{
    ::RegisterGameplayFunctions();
    RegisterGameSettingsServices();
}

namespace
{
// A rebuilt texture cache lights the scene again from the mission lighting cache only.
bool RelightInteriorsFromCache()
{
    return CSceneLighting::lightScene("", CSceneLighting::kRestoreOnly);
}
} // namespace

void CStartupServices::InitInteriorLightmaps()
{
    InteriorLightmapManager::SetRelightFunction(&RelightInteriorsFromCache);
    initInteriorLightmaps();
}

void CStartupServices::RegisterShapeVariables()
{
    ::RegisterShapeVariables();
}

void CStartupServices::SetModPaths(RHXu32 count, const char* const* names)
{
    gResourceManager->SetModPaths(count, names);
}

bool CStartupServices::OpenPackage(const char* path)
{
    return gResourceManager->OpenPackage(path);
}

void CStartupServices::LoadGlobalParam(const char* path)
{
    CGlobalParam::Load(path);
}

namespace
{
// The overview's view of the current terrain: the block's extent in world units (256 squares of
// its square size) in both directions, bounded to 16 bits.
bool GetTerrainDimensions(RHXu16& d0, RHXu16& d1)
{
    const auto* block = gClientSceneGraph ? dynamic_cast<const CTerrainObject*>(gClientSceneGraph->GetTerrain()) : nullptr;
    if (block == nullptr || block->getFile() == nullptr)
        return false;
    const RHXi64 extent = RHXi64(block->GetSquareSize()) * RHXi64(CTerrainFile::kSize);
    d0 = d1 = RHXu16(std::clamp<RHXi64>(extent, 0, 0xFFFF));
    return true;
}

// The maps' view of the current terrain: the first terrain among the game connection's ghosts,
// with its square size, heights and file name.
bool FindMapTerrain(MapTerrainView& out)
{
    CNetConn* connection = CNetConn::GetServerConnection();
    if (!connection)
        return false;
    for (CObjectBase* object : *connection)
    {
        const auto* terrain = dynamic_cast<const CTerrainObject*>(object);
        if (!terrain || (terrain->GetTypeMask() & TypeMasks::TerrainObject) == 0 || !terrain->getFile())
            continue;
        out.squareSize = terrain->GetSquareSize();
        out.heights = terrain->getFile()->heights;
        const std::string path = terrain->GetTerrainFileName() ? terrain->GetTerrainFileName() : "";
        const std::size_t slash = path.find_last_of("/\\");
        out.directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
        out.fileName = slash == std::string::npos ? path : path.substr(slash + 1);
        return true;
    }
    return false;
}
} // namespace

void CStartupServices::InitTerrainRenderer()
{
    TerrainRenderer::init();
    CUICommanderHud::SetTerrainAccess({&GetTerrainDimensions, &TerrainRenderer::setMapMode});
    MapTerrain::SetSource(&FindMapTerrain);
}

void CStartupServices::RegisterMoveVariables()
{
    ::RegisterMoveVariables();
    // The controlling bot drives the same inputs: its source replaces the plain one.
    InstallControllingBot();
}

void CStartupServices::CreateDetailManager()
{
    if (!gShapeDetailManager)
        gShapeDetailManager = new CShapeDetailManager;
}

void CStartupServices::InitPathManager()
{
    ::InitPathManager();
}

void CStartupServices::CreateParticlePool()
{
    ::CreateParticlePool();
}

void CStartupServices::LoadAudioTables()
{
    LoadSoundTable("Data/SoundData.dat");
    LoadAudioProfileTable("Data/AudioProfileData.dat");
}

void CStartupServices::LoadWordFilter()
{
    CBadWordFilter::Load("Data/BadWord.dat", "Data/BadName.dat");
}

void CStartupServices::SetShadowDetail(RHXf32 level)
{
    CShadow::setGlobalShadowDetailLevel(level);
}

void CStartupServices::LoadDialogTexts(const char* name)
{
    CDialogTextTable::Load(name);
}

void CStartupServices::RegisterClientUtilities()
{
    ::RegisterClientUtilities();
}

void CStartupServices::CreateRootSets()
{
    ::CreateRootSets();
}

bool CStartupServices::CreateGlobalActionMap()
{
    auto* map = new CActionMap;
    if (!map->RegisterWithName("GlobalActionMap"))
    {
        delete map;
        return false;
    }
    if (CSetBase* active = GetRootSet(RootSet::ActiveActionMapSet))
        active->PushObject(map);
    return true;
}

bool CStartupServices::CreateMaterialPropertyMap()
{
    auto* map = new CMaterialPropertyMap;
    if (!map->RegisterWithName(CMaterialPropertyMap::kObjectName))
    {
        delete map;
        return false;
    }
    if (CGroupBase* root = GetRootGroup())
        root->AddObject(map);
    return true;
}

namespace
{
// A player's shadows also draw the items mounted on it: each image with a shape instance whose
// mount node is one of the player's four, placed by that node of the body.
void PlayerMountedShadowShapes(const CRenderableObject* object, const CActorHandler& body,
                               std::vector<ShadowMountedShape>& out)
{
    const auto* player = dynamic_cast<const Player*>(object);
    if (!player)
        return;
    for (const Player::MountedImage& image : player->m_mountedImages)
    {
        if (!image.shapeInstance || image.mountNode < 0)
            continue;
        bool mountNode = false;
        for (RHXi32 node : player->m_mountNodes)
            mountNode = mountNode || node == image.mountNode;
        if (mountNode)
            out.push_back({image.shapeInstance, body.GetNodeTransform(image.mountNode)});
    }
}
} // namespace

void CStartupServices::CreateSceneGraphs()
{
    ISceneGraphHost::Set(&ClientSceneHost());
    ISunLightRegistrar::Set(&ClientSceneHost());
    IWaterLightSource::Set(&ClientSceneHost());
    CGrassListSection::Register();
    CInteriorPlacementSection::Register();
    CWaterListSection::Register();
    CEmitterNodeSection::Register();
    SetGroundLightingSource(&ClientGroundLighting());
    qlDynamicShadowManager::SetMountedShapesSource(&PlayerMountedShadowShapes);
    CAIPath::SetTerrain(&ClientTerrainPathGrid());
    ::CreateSceneGraphs();
    // The client scene graph's light manager lives as long as it does.
    if (gClientSceneGraph && !gClientSceneGraph->GetLightManager())
        gClientSceneGraph->SetLightManager(new CLightManager);
    InstallLightingHooks();
}

void CStartupServices::DestroySceneGraphs()
{
    // The decal manager leaves the client's scene and database before they go.
    CDecalManager::Destroy();
    GraphicsQuality::setDecalSwitch(nullptr);
    CLightManager* lightManager = gClientSceneGraph ? gClientSceneGraph->GetLightManager() : nullptr;
    if (gClientSceneGraph)
        gClientSceneGraph->SetLightManager(nullptr);
    ::DestroySceneGraphs();
    delete lightManager;
    RemoveLightingHooks();
    SetGroundLightingSource(nullptr);
    qlDynamicShadowManager::SetMountedShapesSource(nullptr);
    CAIPath::SetTerrain(nullptr);
    CGrassListSection::Unregister();
    CWaterListSection::Unregister();
    CInteriorPlacementSection::Unregister();
    CEmitterNodeSection::Unregister();
    IWaterLightSource::Set(nullptr);
    ISunLightRegistrar::Set(nullptr);
    ISceneGraphHost::Set(nullptr);
}

bool CStartupServices::GetGamma(RHXf32& gamma)
{
    return ::GetGamma(gamma);
}

bool CStartupServices::InitAudio()
{
    return gAudioManager && gAudioManager->Init(1000, 0, nullptr, 200, 16, 32, 16, 32) == AudioOk;
}

void CStartupServices::SeedRandom(RHXi32 seed)
{
    SetRandomSeed(seed);
}

RHXu32 CStartupServices::TickCount()
{
    return GetRealTimeMs();
}

void CStartupServices::LoadDataTable(const char* owner, const char* path)
{
    // The map names and help texts are the canvas's text tables; a missing file leaves them empty.
    if (std::strcmp(owner, "MapNameTable") == 0)
        CUIMainWnd::LoadTextTable(CUIMainWnd::MapNameTable(), path);
    else if (std::strcmp(owner, "HelpInfoTable") == 0)
        CUIMainWnd::LoadTextTable(CUIMainWnd::HelpInfoTable(), path);
    else if (CGameDataTable* table = FindDataTable(owner))
        table->Load(path);
    else if (const OwnerLoad* load = FindOwnerLoad(owner))
        load->load(path);
}

void CStartupServices::ExecScript(const char* path)
{
    Con::callFunction(2, "exec", path);
}

void CStartupServices::SetGroupVolume(int group, RHXf32 volume)
{
    if (gAudioManager)
        gAudioManager->SetGroupVolume(group, volume);
}

void CStartupServices::CreateDecalManager()
{
    // The manager joins the client's database and scene; the quality presets switch its decals.
    CDecalManager::Create();
    GraphicsQuality::setDecalSwitch(&CDecalManager::sDecalsOn);
}

void CStartupServices::BuildChatTables()
{
    BuildChatEmoteTable();
}

bool CStartupServices::RegisterChatClient()
{
    if (!RegisterChatSocketInstance())
        return false;
    TextEditHooks.nextChatChannel = [](RHXi32& channel) {
        channel = ChatSocketInstance.Protocol().NextChannel();
        return true;
    };
    // The chat lists' name clicks whisper to and act on names through the chat protocol.
    MessageListHooks.setWhisperTarget = [](const char* name) {
        return ChatSocketInstance.Protocol().SetWhisperTarget(name);
    };
    MessageListHooks.setContextTarget = [](const char* name) { ChatSocketInstance.Protocol().SetSelectedBuddy(name); };
    // The chat lists' item tooltips come from the slot tooltips' builders.
    InstallItemTooltipHooks();
    return true;
}

void CStartupServices::UnregisterChatClient()
{
    TextEditHooks.nextChatChannel = nullptr;
    MessageListHooks.setWhisperTarget = nullptr;
    MessageListHooks.setContextTarget = nullptr;
    RemoveItemTooltipHooks();
    UnregisterChatSocketInstance();
}

void CStartupServices::CreatePreloadEvent()
{
    CPreloadEvent::Create();
}

void CStartupServices::CallScript(const char* function, const char* argument)
{
    if (argument)
        Con::callFunction(2, function, argument);
    else
        Con::callFunction(1, function);
}

bool CStartupServices::HasCanvas()
{
    return CUIMainWnd::Instance() != nullptr;
}

void CStartupServices::FatalReport(const char* file, int line, const char* text)
{
    WriteReport(ReportExternalErr, file, line, text);
}

void CStartupServices::InitVideoWindow(RHXi32 width, RHXi32 height, const char* title)
{
    ::InitVideoWindow(width, height, title);
}

bool CStartupServices::CreateCanvas()
{
    return CUIMainWnd::Create() != nullptr;
}

void CStartupServices::CreateScreenEffects()
{
    CScreenFXManager::Create();
}

void CStartupServices::ClearDialogTexts()
{
    CDialogTextTable::Clear();
    // The conversation that shows them goes with them, while the object watches it holds can still
    // be released (the gameplay state itself lasts until the program's static objects go).
    GetClientGameplayState().SetConversation(nullptr);
}

void CStartupServices::ClearParticleRepository()
{
    ParticleRepository::Clear();
}

void CStartupServices::ResetLocalObjectGrid()
{
    CLocalObjectDB::AudioInstance().Reset();
}

void CStartupServices::DestroyParticlePool()
{
    ::DestroyParticlePool();
}

void CStartupServices::ShutdownPathManager()
{
    ::ShutdownPathManager();
}

void CStartupServices::DeleteDetailManager()
{
    delete gShapeDetailManager;
    gShapeDetailManager = nullptr;
}

void CStartupServices::ClearItemTables()
{
    ItemPropertyTables::Clear();
    LuckyStarData::Clear();
    g_ItemRepository.Clear();
    g_SuitRepository.Clear();
    MarketInfoTable::Instance().Clear();
}

void CStartupServices::SaveHotKeys()
{
    if (gHotKeyTable && gHotKeyTable->IsLoaded())
        gHotKeyTable->Save();
    delete gHotKeyTable;
    gHotKeyTable = nullptr;
}

void CStartupServices::DestroyScreenEffects()
{
    CScreenFXManager::Destroy();
}

bool CStartupServices::ExportConfig(const char* pattern, const char* path)
{
    return gEvalState.m_globalVars.ExportMatching(pattern, path, false);
}

void CStartupServices::ResetActorRepository()
{
    ::ResetActorRepository();
}

void CStartupServices::ReleaseAllSounds()
{
    ::ReleaseAllSounds();
}

void CStartupServices::ShutdownAudio()
{
    if (gAudioManager)
        gAudioManager->Shutdown();
}

void CStartupServices::DeleteRootSets()
{
    ::DeleteRootSets();
}

void CStartupServices::ClearMissilesAndBeams()
{
    MissileList::Clear();
    BeamList::Clear();
    // The link-effect records that start beams go with them.
    CAutoDirectDataTable::Clear();
}

void CStartupServices::ShutdownTerrainRenderer()
{
    TerrainRenderer::shutdown();
}

void CStartupServices::ClearPreloadList()
{
    ::ClearPreloadList();
}

void CStartupServices::ClearDataTable(const char* owner)
{
    if (CGameDataTable* table = FindDataTable(owner))
        table->Clear();
}

void CStartupServices::PurgeResources()
{
    if (gResourceManager)
        gResourceManager->Purge();
}

void CStartupServices::ShutdownShapeInstances()
{
    ::ShutdownShapeInstances();
}

void CStartupServices::ShutdownInteriorLightmaps()
{
    shutdownInteriorLightmaps();
    InteriorLightmapManager::SetRelightFunction(nullptr);
}

void CStartupServices::ReleaseAllTextures()
{
    CTextureManager::releaseAll();
}

void CStartupServices::ShutdownPlatform()
{
    ::ShutdownPlatform();
}

void CStartupServices::ShutdownNetwork()
{
    ::ShutdownNetwork();
}

void CStartupServices::ConsoleShutdown()
{
    Con::shutdown();
}

void CStartupServices::DestroyResourceManager()
{
    ::DestroyResourceManager();
}

void CStartupServices::DestroyTextureManager()
{
    CTextureManager::destroy();
}

void CStartupServices::DestroyStringTable()
{
    CStringTable::Destroy();
}

void CStartupServices::ScratchDestroy()
{
    ::ScratchDestroy();
}

void CStartupServices::SocketShutdown()
{
    ::SocketShutdown();
}

void CStartupServices::DestroyReportHandler()
{
    ::DestroyReportHandler();
}

void CStartupServices::SetGamma(RHXf32 gamma)
{
    ::SetGamma(gamma);
}
