// The script methods of class "CGameConn" and the function "CGameConn::GetCurrentPlayerName".
#include <cstdio>
#include <cstdlib>

#include "Network/ControlObject.h"
#include "Network/GameConn.h"
#include "Platform/ReportHandler.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Objects/ObjectRegistry.h"

namespace
{
CGameConn* Conn(CObjectBase* object)
{
    return dynamic_cast<CGameConn*>(object);
}

void DeleteMethod(CObjectBase* object, RHXi32 argc, const char** argv)
{
    CGameConn* conn = Conn(object);
    if (!conn)
        return;
    if (argc > 2)
        conn->SetDisconnectReason(argv[2]);
    conn->DeleteWhenSafe();
}

bool ChaseCamMethod(CObjectBase*, RHXi32, const char** argv)
{
    return CGameConn::SetChaseCam(std::atoi(argv[2]));
}

void SetControlCameraFovMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CGameConn* conn = Conn(object))
        conn->SetControlCameraFov(static_cast<RHXf32>(std::atoi(argv[2])));
}

RHXf32 GetControlCameraFovMethod(CObjectBase* object, RHXi32, const char**)
{
    RHXf32 fov = 0;
    CGameConn* conn = Conn(object);
    if (!conn || !conn->GetControlCameraFov(fov))
        return 0;
    return fov;
}

// The server's paths: the client never sends datablocks, starts ghosting or posts the checksum.
void ServerOnlyMethod(CObjectBase*, RHXi32, const char**) {}

void ResetGhostingMethod(CObjectBase* object, RHXi32, const char**)
{
    if (CGameConn* conn = Conn(object))
        conn->DeleteLocalGhosts();
}

bool SetControlObjectMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CGameConn* conn = Conn(object);
    CObjectBase* target = LookupObject(argv[2]);
    if (!conn || !dynamic_cast<CControlObject*>(target))
        return false;
    conn->SetControlObject(target);
    return true;
}

RHXi32 GetControlObjectMethod(CObjectBase* object, RHXi32, const char**)
{
    CGameConn* conn = Conn(object);
    CObjectBase* control = conn ? conn->GetControlObject() : nullptr;
    return control ? control->GetId() : 0;
}

bool IsAIControlledMethod(CObjectBase* object, RHXi32, const char**)
{
    CGameConn* conn = Conn(object);
    return conn && conn->IsAIControlled();
}

bool IsScopingCommanderMapMethod(CObjectBase* object, RHXi32, const char**)
{
    CGameConn* conn = Conn(object);
    return conn && conn->IsScopingCommanderMap();
}

void ScopeCommanderMapMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CGameConn* conn = Conn(object))
        conn->SetScopingCommanderMap(ConsoleTextIsTrue(argv[2]));
}

void SetBlackOutMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CGameConn* conn = Conn(object))
        conn->SetBlackOut(ConsoleTextIsTrue(argv[2]), std::atoi(argv[3]));
}

bool IsGmVersionMethod(CObjectBase*, RHXi32, const char**)
{
    return false;
}

const char* GetCurrentPlayerNameFunction(CObjectBase*, RHXi32, const char**)
{
    CGameConn* conn = GetServerGameConn();
    CControlObject* player = conn ? conn->GetControlPlayer() : nullptr;
    const char* name = player ? player->GetPlayerName() : nullptr;
    return name ? name : "";
}

const CConsoleFunctionDecl gDelete("CGameConn", "delete", DeleteMethod, "delete virtual CGameConn", 2, 3);
const CConsoleFunctionDecl gChaseCam("CGameConn", "chaseCam", ChaseCamMethod, "conn.chaseCam(size)", 3, 3);
const CConsoleFunctionDecl gSetFov("CGameConn", "setControlCameraFov", SetControlCameraFovMethod,
                                   "conn.setControlCameraFov(fov)", 3, 3);
const CConsoleFunctionDecl gGetFov("CGameConn", "getControlCameraFov", GetControlCameraFovMethod,
                                   "conn.getControlCameraFov()", 2, 2);
const CConsoleFunctionDecl gTransmit("CGameConn", "transmitDataBlocks", ServerOnlyMethod,
                                     "conn.transmitDataBlocks(seq)", 3, 3);
const CConsoleFunctionDecl gActivate("CGameConn", "activateGhosting", ServerOnlyMethod, "conn.activateGhosting()", 2,
                                     2);
const CConsoleFunctionDecl gReset("CGameConn", "resetGhosting", ResetGhostingMethod, "conn.resetGhosting()", 2, 2);
const CConsoleFunctionDecl gSetControl("CGameConn", "SetControlObject", SetControlObjectMethod,
                                       "conn.SetControlObject(%obj)", 3, 3);
const CConsoleFunctionDecl gGetControl("CGameConn", "GetControlObject", GetControlObjectMethod,
                                       "conn.GetControlObject()", 2, 2);
const CConsoleFunctionDecl gIsAI("CGameConn", "isAIControlled", IsAIControlledMethod, "conn.isAIControlled()", 2, 2);
const CConsoleFunctionDecl gIsScoping("CGameConn", "isScopingCommanderMap", IsScopingCommanderMapMethod,
                                      "conn.isScopingCommanderMap()", 2, 2);
const CConsoleFunctionDecl gScope("CGameConn", "scopeCommanderMap", ScopeCommanderMapMethod,
                                  "conn.scopeCommanderMap(bool)", 3, 3);
const CConsoleFunctionDecl gBlackOut("CGameConn", "setBlackOut", SetBlackOutMethod,
                                     "conn.setBlackOut(fadeTOBlackBool, timeMS)", 4, 4);
const CConsoleFunctionDecl gSetCrc("CGameConn", "setMissionCRC", ServerOnlyMethod, "conn.setMissionCRC(crc)", 3, 3);
const CConsoleFunctionDecl gIsGm("CGameConn", "IsGmVersion", IsGmVersionMethod,
                                 "connection.IsGmVersion()\n    Returns true if this is a GM version client, else false.",
                                 2, 2);
const CConsoleFunctionDecl gPlayerName("CGameConn", "GetCurrentPlayerName", GetCurrentPlayerNameFunction,
                                       "CGameConn::GetCurrentPlayerName()", 1, 2);
} // namespace

// Defined beside the script methods so that linking the connection links them too.
void CGameConn::DeleteWhenSafe()
{
    if (m_inPacket)
        m_deletePending = true;
    else if (!IsDeleted())
        DeleteObject();
}

void CGameConn::SetDisconnectReason(const char* reason)
{
    std::snprintf(m_disconnectReason, sizeof m_disconnectReason, "%s", reason ? reason : "");
}

