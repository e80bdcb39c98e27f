// A copy of the bundled sample content for a client to start in.
#include "SampleContent.h"

#include <filesystem>
#include <fstream>

#include "TempDir.h"

std::string CopySampleContent(const TempDir& dir)
{
    const std::string content = dir.Path("content");
    std::filesystem::copy(std::string(ZEV_SOURCE_DIR) + "/content", content, std::filesystem::copy_options::recursive);
    std::filesystem::remove(content + "/Config/Game.cfg");
    return content;
}

void ListAccountServer(const std::string& content, RHXu16 port)
{
    std::ofstream list(content + "/Config/ServerList.ini", std::ios::trunc);
    list << "[Current Server]\r\nCurrent Account Server=127.0.0.1:" << port << "\r\n";
}
