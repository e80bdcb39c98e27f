// Opening web pages: only http/https addresses, no shell, a reported failure without a browser.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/ConsoleOutput.h"
#include "Platform/WebBrowser.h"
#include "TempDir.h"

namespace
{
std::vector<std::string> gErrors;
void Collect(RHXi32 level, const char* text)
{
    if (level == Con::kLevelError)
        gErrors.push_back(text);
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class WebBrowserTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        ::setenv("PATH", dir.Path("bin").c_str(), 1);
        ::mkdir(dir.Path("bin").c_str(), 0755);
        ForgetWebBrowser();
        gErrors.clear();
        Con::addConsumer(Collect);
        Con::setTraceMode(2);
    }
    void TearDown() override
    {
        Con::setTraceMode(0);
        Con::removeConsumer(Collect);
        ::setenv("PATH", m_oldPath.c_str(), 1);
        ForgetWebBrowser();
    }
    // An opener that records its arguments, one per line, into a file.
    void InstallOpener()
    {
        dir.WriteFile("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                          dir.Path("opened.txt") + ".tmp'\n/bin/mv '" + dir.Path("opened.txt") +
                                          ".tmp' '" + dir.Path("opened.txt") + "'\n");
        ::chmod(dir.Path("bin/xdg-open").c_str(), 0755);
    }
    std::string WaitForOpened()
    {
        for (int i = 0; i < 300; ++i)
        {
            const std::string text = dir.ReadFile("opened.txt");
            if (!text.empty())
                return text;
            ::usleep(10000);
        }
        return std::string();
    }
    TempDir dir;
    std::string m_oldPath;
};
} // namespace

TEST_F(WebBrowserTest, withoutABrowserTheFailureIsReportedAndRetriedNextTime)
{
    EXPECT_FALSE(OpenWebPage("http://example.com/"));
    ASSERT_EQ(gErrors.size(), 1u);
    EXPECT_TRUE(EndsWith(gErrors[0], " : Error! This computer has no internet browser.")) << gErrors[0];
    InstallOpener();
    EXPECT_TRUE(OpenWebPage("http://example.com/"));
    EXPECT_EQ(WaitForOpened(), "http://example.com/\n");
}

TEST_F(WebBrowserTest, theAddressIsOneArgumentAndNoShellSeesIt)
{
    InstallOpener();
    const std::string address = "https://example.com/a b;touch '" + dir.Path("owned") + "'$(id)&x=`id`";
    EXPECT_TRUE(OpenWebPage(address.c_str()));
    EXPECT_EQ(WaitForOpened(), address + "\n");
    EXPECT_NE(::access(dir.Path("owned").c_str(), F_OK), 0);
    EXPECT_TRUE(gErrors.empty());
}

TEST_F(WebBrowserTest, onlyHttpAndHttpsAddressesWithoutControlCharactersAreOpened)
{
    InstallOpener();
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "-http://x",     "http://",   "ftp://host/",
                             "http://a\nb",        "https://a\x1b[2Jb",   "https://a\x7f", " http://x", ""};
    for (const char* address : refused)
        EXPECT_FALSE(OpenWebPage(address)) << address;
    EXPECT_FALSE(OpenWebPage(nullptr));
    EXPECT_FALSE(OpenWebPage(("http://" + std::string(1100, 'a')).c_str())) << "too long to pass whole";
    EXPECT_EQ(gErrors.size(), std::size(refused) + 2);
    ::usleep(50000);
    EXPECT_TRUE(dir.ReadFile("opened.txt").empty()) << "the opener never ran";
    EXPECT_TRUE(OpenWebPage("HTTPS://Example.com/?q=%1"));
    EXPECT_EQ(WaitForOpened(), "HTTPS://Example.com/?q=%1\n");
}
