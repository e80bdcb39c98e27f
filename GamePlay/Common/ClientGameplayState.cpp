// The client's gameplay state: the server list, and the shutdown notice (not built yet).
#include "GamePlay/Common/ClientGameplayState.h"

#include "Common/IniFile.h"

std::string ClientGameplayState::sAccountServer;
std::string ClientGameplayState::sFtpServer;
std::string ClientGameplayState::sEmailAddress;

bool ClientGameplayState::LoadServerList()
{
    CIniFile file;
    if (!file.Load(kServerListPath))
        return false;
    sAccountServer = file.GetValue("Current Server", "Current Account Server");
    sFtpServer = file.GetValue("Error Report", "FTP Server");
    sEmailAddress = file.GetValue("Error Report", "EMAIL Address");
    return true;
}

void ClientGameplayState::ServerShutdownNotice() {}
