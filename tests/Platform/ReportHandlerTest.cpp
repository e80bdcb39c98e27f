// Reports: types, the "Error!" box through the registered alerts, exit code 1, re-entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringUtil.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ReportHandler.h"
#include "TempDir.h"

namespace
{
std::string gShown;
bool gAnswerRetry = false;
void RecordOK(const char* caption, const char* text)
{
    gShown = std::string("OK|") + caption + "|" + text;
}
bool RecordRetry(const char* caption, const char* text)
{
    gShown = std::string("Retry|") + caption + "|" + text;
    return gAnswerRetry;
}
void NestedOK(const char*, const char*)
{
    // A message box pumps messages; a handler there may raise another report.
    WriteReport(ReportExternalErr, "Client\\ClientApp", 2, "inner report");
}
const char* DisableAsserts(const char* name)
{
    return std::string(name) == "$FP::DisableAsserts" ? "TRUE" : nullptr;
}

class ReportHandlerTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        gShown.clear();
        gAnswerRetry = false;
        CreateReportHandler();
    }
    void TearDown() override
    {
        DestroyReportHandler();
        ResetReportAlerts();
        Con::setVariableReader(nullptr);
    }
};
using ReportHandlerDeathTest = ReportHandlerTest;
} // namespace

TEST(ReportTypes, haveTheirNames)
{
    EXPECT_STREQ(GetReportTypeName(0), "Unknown");
    EXPECT_STREQ(GetReportTypeName(1), "ExternalErr");
    EXPECT_STREQ(GetReportTypeName(2), "Error");
    EXPECT_STREQ(GetReportTypeName(3), "Warning");
    EXPECT_STREQ(GetReportTypeName(9), "Unknown");
}

TEST_F(ReportHandlerTest, aWarningReturnsAtOnceAndLeavesTheHandlerIdle)
{
    SetReportAlerts({RecordOK, RecordRetry});
    WriteReport(ReportWarning, "Common\\TagMap", 10, "only a warning");
    EXPECT_FALSE(IsReportBusy());
    EXPECT_TRUE(gShown.empty());
}

TEST_F(ReportHandlerTest, retryOnAnErrorReturnsToTheCaller)
{
    SetReportAlerts({RecordOK, RecordRetry});
    gAnswerRetry = true;
    WriteReport(ReportError, "Script\\FileObject", 5, "recoverable");
    EXPECT_EQ(gShown, "Retry|Error!|recoverable");
    EXPECT_FALSE(IsReportBusy());
}

TEST_F(ReportHandlerTest, showAlertRetryUsesTheRegisteredBoxAndItsAnswer)
{
    EXPECT_FALSE(ShowAlertRetry("Error", "unregistered")) << "the standard-error form answers Cancel";
    SetReportAlerts({RecordOK, RecordRetry});
    gAnswerRetry = true;
    EXPECT_TRUE(ShowAlertRetry("Error", "InlayCodeList not find!"));
    EXPECT_EQ(gShown, "Retry|Error|InlayCodeList not find!");
    EXPECT_FALSE(IsReportBusy()) << "a box of its own is no report";
}

TEST_F(ReportHandlerTest, showAlertOKUsesTheRegisteredBox)
{
    SetReportAlerts({RecordOK, RecordRetry});
    ShowAlertOK("Error", "Default Hot Key Config File Missing");
    EXPECT_EQ(gShown, "OK|Error|Default Hot Key Config File Missing");
    EXPECT_FALSE(IsReportBusy());
}

TEST_F(ReportHandlerTest, withoutAHandlerReportsAreDropped)
{
    DestroyReportHandler();
    SetReportAlerts({RecordOK, RecordRetry});
    WriteReport(ReportExternalErr, "Client\\ClientApp", 1, "dropped");
    EXPECT_FALSE(IsReportBusy());
    EXPECT_TRUE(gShown.empty());
}

TEST_F(ReportHandlerTest, withLoggingToFileOnReportsAreDropped)
{
    SetReportAlerts({RecordOK, RecordRetry});
    // The log file is created below the working directory: a temporary one.
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    Con::setLogToFile(true);
    WriteReport(ReportExternalErr, "Client\\ClientApp", 1, "dropped");
    Con::setLogToFile(false);
    EXPECT_TRUE(gShown.empty());
}

TEST_F(ReportHandlerDeathTest, fatalTypesShowTheBoxAndExitWithOne)
{
    struct Case
    {
        RHXi32 type;
        const char* shown;
    };
    const Case cases[] = {
        {ReportUnknown, "OK|Error!|bad"}, {ReportExternalErr, "OK|Error!|bad"}, {ReportError, "Retry|Error!|bad"}};
    for (const Case& c : cases)
    {
        EXPECT_EXIT(
            {
                SetReportAlerts({RecordOK, RecordRetry});
                WriteReport(c.type, "Client\\ClientApp", 7, "bad");
                std::fprintf(stderr, "returned");
            },
            testing::ExitedWithCode(1), "^$")
            << c.type;
        // The box itself, checked through the default form on standard error.
        EXPECT_EXIT(WriteReport(c.type, "Client\\ClientApp", 7, "bad"), testing::ExitedWithCode(1), "Error! bad");
    }
}

TEST_F(ReportHandlerDeathTest, disabledAssertsEndSilently)
{
    EXPECT_EXIT(
        {
            Con::setVariableReader(DisableAsserts);
            SetReportAlerts({RecordOK, RecordRetry});
            WriteReport(ReportError, "Client\\ClientApp", 7, "not shown");
            std::fprintf(stderr, "%s", gShown.c_str());
        },
        testing::ExitedWithCode(1), "^$");
}

TEST_F(ReportHandlerDeathTest, aReportRaisedWhileABoxIsUpStillEndsWithOne)
{
    EXPECT_EXIT(
        {
            SetReportAlerts({NestedOK, RecordRetry});
            WriteReport(ReportExternalErr, "Client\\ClientApp", 1, "outer report");
        },
        testing::ExitedWithCode(1), "Error! inner report");
}

TEST(ConsoleTruth, readsTrueAndNumbers)
{
    struct Case
    {
        const char* text;
        bool value;
    };
    const Case cases[] = {{"true", true},   {"TRUE", true}, {"1", true},      {"-2.5", true},  {"0", false},
                          {"false", false}, {"", false},    {nullptr, false}, {"yes", false},  {"0.0", false},
                          {"12abc", true},  {"abc", false}, {".5", true},     {"0x10", false}, {"nan", false},
                          {"inf", false},   {" 2", true},   {"00.000", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ConsoleTextIsTrue(c.text), c.value) << (c.text ? c.text : "(null)");
}

TEST_F(ReportHandlerTest, thePerDayReportLogKeepsEveryReportWhileItIsOn)
{
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    EXPECT_FALSE(IsReportLogToFile());
    WriteReport(ReportWarning, "Client\\ClientApp", 1, "before: not logged");
    CLocalTime before{}, after{};
    GetLocalTimeInfo(before);
    SetReportLogToFile(true);
    EXPECT_TRUE(IsReportLogToFile());
    WriteReport(ReportWarning, "Client\\ClientApp", 12, "a warning");
    DestroyReportHandler();
    WriteReport(ReportExternalErr, "Script\\Console", 7, "dropped without a handler, yet logged");
    WriteReport(ReportWarning, "Long", 1, std::string(2000, 'x').c_str());
    SetReportLogToFile(false);
    WriteReport(ReportWarning, "Client\\ClientApp", 2, "after: not logged");
    GetLocalTimeInfo(after);
    if (before.monthday != after.monthday)
        GTEST_SKIP() << "the day turned during the test";
    const std::string text = dir.ReadFile(FormatTemp("Log/%04d%02d%02d/Report.txt", before.year + 1900,
                                                     before.month + 1, before.monthday));
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 3u) << text;
    // "hh:mm:ss " then the report.
    for (const std::string& l : lines)
        ASSERT_TRUE(l.size() > 9 && l[2] == ':' && l[5] == ':' && l[8] == ' ') << l;
    EXPECT_EQ(lines[0].substr(9), "Warning Client\\ClientApp(12): a warning");
    EXPECT_EQ(lines[1].substr(9), "ExternalErr Script\\Console(7): dropped without a handler, yet logged");
    EXPECT_EQ(lines[2].size(), 1021u) << "a long report is cut and keeps its line end";
    EXPECT_EQ(text.size(), lines[0].size() + lines[1].size() + lines[2].size() + 6);
}
