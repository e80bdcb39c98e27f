// What the application object's start-up, load, save and shutdown steps call in the subsystems
// around them. Each operation's default calls the owner; tests put recording doubles in.
#pragma once

#include "Common/Types.h"

class CStartupServices
{
  public:
    virtual ~CStartupServices() = default;

    // Start-up (ClientApp::Init), in its order.
    virtual bool SocketStartup();
    virtual void AlertOK(const char* caption, const char* text);
    virtual void CreateReportHandler();
    virtual void ScratchCreate(RHXu32 size);
    virtual void CreateStringTable();
    virtual void InitTextureManager();
    virtual void CreateResourceManager();
    // The loaders by file extension, each with CResourceManager::RegisterExtension.
    virtual void RegisterBitmapLoaders();
    virtual void RegisterFontLoader();
    virtual void RegisterInteriorLoader();
    virtual void RegisterTerrainLoader();
    virtual void RegisterShapeLoader();
    virtual void RegisterMaterialListLoader();
    virtual void RegisterBuiltinTypes();
    virtual void RegisterMathTypes();
    virtual void RegisterControlProfileType();
    virtual void ConsoleInit();
    virtual void InitNetwork();
    // The processor record's feature bits once detected.
    virtual RHXu32 DetectProcessor();
    virtual void SelectPixelRoutines(RHXu32 detectedFeatures);
    virtual void InitMathLibrary(RHXu32 requested, RHXu32 detectedFeatures);
    virtual void InitPlatform();
    virtual void InitIme();
    virtual void RegisterGameplayFunctions();
    virtual void InitInteriorLightmaps();
    virtual void RegisterShapeVariables();

    // The load step (ClientApp::LoadGameData).
    virtual void SetModPaths(RHXu32 count, const char* const* names);
    virtual bool OpenPackage(const char* path);
    virtual void LoadGlobalParam(const char* path);
    virtual void InitTerrainRenderer();
    // The client utility functions and variables (the two shape-path texts set to "" first).
    virtual void RegisterClientUtilities();
    virtual void RegisterMoveVariables();
    virtual void CreateRootSets();
    // "GlobalActionMap" registered and pushed on ActiveActionMapSet; false when it cannot be.
    virtual bool CreateGlobalActionMap();
    // The map object registered as "CMaterialPropertyMap" and added to the root group.
    virtual bool CreateMaterialPropertyMap();
    // The client and server scene graphs with their roots (zone 0 of each).
    virtual void CreateSceneGraphs();
    // The projected-decal manager, added to the client object database and scene.
    virtual void CreateDecalManager();
    // The shape detail-level manager, then the path manager and the particle pool.
    virtual void CreateDetailManager();
    virtual void InitPathManager();
    virtual void CreateParticlePool();
    // The desktop gamma; false when the display has none.
    virtual bool GetGamma(RHXf32& gamma);
    virtual bool InitAudio();
    // The sound table and the audio profiles.
    virtual void LoadAudioTables();
    virtual void SeedRandom(RHXi32 seed);
    virtual RHXu32 TickCount();
    // The bad-word and bad-name lists.
    virtual void LoadWordFilter();
    // Loads one game-object table by its owner's name (NpcDataRepository, ...).
    virtual void LoadDataTable(const char* owner, const char* path);
    virtual void ExecScript(const char* path);
    virtual void SetShadowDetail(RHXf32 level);
    virtual void SetGroupVolume(int group, RHXf32 volume);
    // The preload event the player model preload waits on (manual reset, not set).
    virtual void CreatePreloadEvent();
    // The chat client's emote table.
    virtual void BuildChatTables();
    // "ChatClientObj" registered; the chat edit's Shift+Tab then asks it for the next channel.
    virtual bool RegisterChatClient();
    // Calls a script function with up to one argument (null: none).
    virtual void CallScript(const char* function, const char* argument);
    virtual void LoadDialogTexts(const char* name);

    // The canvas (CreateCanvas).
    virtual bool HasCanvas();
    virtual void FatalReport(const char* file, int line, const char* text);
    virtual void InitVideoWindow(RHXi32 width, RHXi32 height, const char* title);
    virtual bool CreateCanvas();
    // The screen-effect manager with its bloom and motion-blur effects.
    virtual void CreateScreenEffects();

    // The save step (ClientApp::SaveConfig).
    // "ChatClientObj" closed and unregistered.
    virtual void UnregisterChatClient();
    virtual bool ExportConfig(const char* pattern, const char* path);
    virtual void ClearDialogTexts();
    virtual void ResetActorRepository();
    // The particle repository, and the grid of the local object database that the sounds use.
    virtual void ClearParticleRepository();
    virtual void ResetLocalObjectGrid();
    virtual void ReleaseAllSounds();
    virtual void ShutdownAudio();
    virtual void DestroyParticlePool();
    virtual void ShutdownPathManager();
    virtual void DeleteDetailManager();
    virtual void DeleteRootSets();
    virtual void ClearMissilesAndBeams();
    // The scene roots leave their scene graphs; both are deleted.
    virtual void DestroySceneGraphs();
    virtual void ShutdownTerrainRenderer();
    // Deletes the model preload records.
    virtual void ClearPreloadList();
    // Empties one game-object table by its owner's name.
    virtual void ClearDataTable(const char* owner);
    // The item-information tables, the lucky-item table and the item repository.
    virtual void ClearItemTables();
    virtual void SaveHotKeys();

    // Shutdown (ClientApp::Shutdown).
    virtual void PurgeResources();
    virtual void DestroyScreenEffects();
    virtual void ShutdownShapeInstances();
    virtual void ShutdownInteriorLightmaps();
    virtual void ReleaseAllTextures();
    virtual void ShutdownPlatform();
    virtual void ShutdownNetwork();
    virtual void ConsoleShutdown();
    virtual void DestroyResourceManager();
    virtual void DestroyTextureManager();
    virtual void DestroyStringTable();
    virtual void ScratchDestroy();
    virtual void SocketShutdown();
    virtual void DestroyReportHandler();
    virtual void SetGamma(RHXf32 gamma);
};

// The services in force: the defaults unless a test set others.
CStartupServices& StartupServices();
// Null restores the defaults.
void SetStartupServices(CStartupServices* services);
