// The gameplay state's server list: the three values it copies, and the refusal without the file.
#include <gtest/gtest.h>

#include "GamePlay/Common/ClientGameplayState.h"
#include "TempDir.h"

namespace
{
TEST(ServerList, theAccountServerAndTheErrorReportAddressesAreCopied)
{
    TempDir dir;
    dir.WriteFile("CONFIG/serverlist.INI", "[Error Report]\r\nEMAIL Address =bugs@example.org\r\n"
                                          "FTP Server=10.0.0.2\r\n[Current Server]\r\n"
                                          "Current Account Server=10.0.0.1:7000\r\nOther=1\r\n");
    ScopedWorkingDir cwd(dir.Path());
    ASSERT_TRUE(ClientGameplayState::LoadServerList()) << "found without regard to letter case";
    EXPECT_EQ(ClientGameplayState::GetAccountServer(), "10.0.0.1:7000");
    EXPECT_EQ(ClientGameplayState::GetErrorReportFtpServer(), "10.0.0.2");
    EXPECT_EQ(ClientGameplayState::GetErrorReportEmail(), "bugs@example.org");

    // A list without the error-report section still lets the client start; its values are empty.
    dir.WriteFile("CONFIG/serverlist.INI", "[Current Server]\r\nCurrent Account Server=10.0.0.3:7000\r\n");
    ASSERT_TRUE(ClientGameplayState::LoadServerList());
    EXPECT_EQ(ClientGameplayState::GetAccountServer(), "10.0.0.3:7000");
    EXPECT_EQ(ClientGameplayState::GetErrorReportFtpServer(), "");
}

TEST(ServerList, aMissingFileRefusesTheStart)
{
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    EXPECT_FALSE(ClientGameplayState::LoadServerList());
}
} // namespace
