// The script scanner: tokens and their values, line counters, escapes and over-long tokens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "Script/Compiler/Compiler.h"
#include "Script/Compiler/ScriptGrammar.h"
#include "Script/Compiler/ScriptScanner.h"
#include "ScriptTestSupport.h"

namespace
{
std::string TokenText(int token, const ScanTokenValue& v)
{
    char number[64];
    switch (token)
    {
    case TOK_IDENT:
        return std::string("IDENT:") + v.text;
    case TOK_VAR:
        return std::string("VAR:") + v.text;
    case TOK_STRATOM:
        return std::string("STR:") + v.text;
    case TOK_TAGATOM:
        return std::string("TAG:") + v.text;
    case TOK_INTCONST:
        return "INT:" + std::to_string(v.intValue);
    case TOK_FLTCONST:
        std::snprintf(number, sizeof(number), "FLT:%g", v.floatValue);
        return number;
    case TOK_CONCAT:
        return "CONCAT:" + std::to_string(v.intValue);
    case TOK_ILLEGAL:
        return "ILLEGAL";
    case TOK_kwOR:
        return "or";
    case TOK_kwBREAK:
        return "break";
    case TOK_kwRETURN:
        return "return";
    case TOK_kwELSE:
        return "else";
    case TOK_kwWHILE:
        return "while";
    case TOK_kwIF:
        return "if";
    case TOK_kwFOR:
        return "for";
    case TOK_kwCONTINUE:
        return "continue";
    case TOK_kwFUNCTION:
        return "function";
    case TOK_kwNEW:
        return "new";
    case TOK_kwDATABLOCK:
        return "datablock";
    case TOK_kwCASE:
        return "case";
    case TOK_kwSWITCH:
        return "switch";
    case TOK_kwSWITCHSTR:
        return "switch$";
    case TOK_kwDEFAULT:
        return "default";
    case TOK_kwPACKAGE:
        return "package";
    case TOK_opEQ:
        return "==";
    case TOK_opNE:
        return "!=";
    case TOK_opGE:
        return ">=";
    case TOK_opLE:
        return "<=";
    case TOK_opAND:
        return "&&";
    case TOK_opOR:
        return "||";
    case TOK_opCOLONCOLON:
        return "::";
    case TOK_opMINUSMINUS:
        return "--";
    case TOK_opPLUSPLUS:
        return "++";
    case TOK_opSTREQ:
        return "$=";
    case TOK_opSTRNE:
        return "!$=";
    case TOK_opSHL:
        return "<<";
    case TOK_opSHR:
        return ">>";
    case TOK_opPLUSASN:
        return "+=";
    case TOK_opMINUSASN:
        return "-=";
    case TOK_opMULASN:
        return "*=";
    case TOK_opDIVASN:
        return "/=";
    case TOK_opMODASN:
        return "%=";
    case TOK_opANDASN:
        return "&=";
    case TOK_opXORASN:
        return "^=";
    case TOK_opORASN:
        return "|=";
    case TOK_opSHLASN:
        return "<<=";
    case TOK_opSHRASN:
        return ">>=";
    default:
        return std::string(1, static_cast<char>(token));
    }
}

std::string Scan(const char* text)
{
    ScanInit(text, nullptr);
    std::string out;
    for (int token = ScanNextToken(); token; token = ScanNextToken())
        out += (out.empty() ? "" : " ") + TokenText(token, ScanGetValue());
    return out;
}

struct ScanCase
{
    const char* text;
    const char* tokens;
};

class ScannerTokens : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P(ScannerTokens, shouldScanTheExpectedTokens)
{
    EXPECT_EQ(Scan(GetParam().text), GetParam().tokens) << GetParam().text;
}

const ScanCase kScanCases[] = {
    {"%i++", "VAR:%i ++"},
    {"$a::b:", "VAR:$a::b :"},
    {"$Config::OpenGL::nPatch", "VAR:$Config::OpenGL::nPatch"},
    {"%a:b $x::", "VAR:%a:b VAR:$x ::"},
    {"Qux::quux", "IDENT:Qux :: IDENT:quux"},
    {"0x1F 0XfF 0x", "INT:31 INT:255 INT:0 IDENT:x"},
    {"1e5 1.5e-3 2E+2 7", "FLT:100000 FLT:0.0015 FLT:200 INT:7"},
    {"1.e5", "INT:1 . IDENT:e5"},
    {"1. .5", "INT:1 . . INT:5"},
    {"1e 1e+", "INT:1 IDENT:e INT:1 IDENT:e +"},
    {"-5", "- INT:5"},
    {"iffy if If", "IDENT:iffy if IDENT:If"},
    {"or break return else while for continue function new datablock case default package",
     "or break return else while for continue function new datablock case default package"},
    {"switch$ switch switch$a", "switch$ switch switch$ IDENT:a"},
    {"NL TAB SPC @ NLx nl", "CONCAT:10 CONCAT:9 CONCAT:32 CONCAT:0 IDENT:NLx IDENT:nl"},
    {"true false True", "INT:1 INT:0 IDENT:True"},
    {"/* x */", "/ * IDENT:x * /"},
    {"a // comment \" 'x\nb", "IDENT:a IDENT:b"},
    {"a //= b", "IDENT:a"},
    {"== != >= <= && || :: -- ++ $= !$= << >> += -= *= /= %= &= ^= |= <<= >>=",
     "== != >= <= && || :: -- ++ $= !$= << >> += -= *= /= %= &= ^= |= <<= >>="},
    {"? [ ] ( ) + - * / < > | . ! : ; { } , & % ^ ~ =", "? [ ] ( ) + - * / < > | . ! : ; { } , & % ^ ~ ="},
    {"%1abc %5 $ $1", "ILLEGAL % INT:5 ILLEGAL ILLEGAL INT:1"},
    {"# ` \\", "ILLEGAL ILLEGAL ILLEGAL"},
    {"\"abc", "ILLEGAL IDENT:abc"},
    {"\"ab\ncd\"", "ILLEGAL IDENT:ab IDENT:cd ILLEGAL"},
    {"\x80\xB5\xC7 x", "ILLEGAL ILLEGAL ILLEGAL IDENT:x"},
    {"'tag' \"str\"", "TAG:tag STR:str"},
    {"\"say \\\"hi\\\"\" 'it\\'s'", "STR:say \"hi\" TAG:it's"},
    {"x(\"\\x4\") y", "IDENT:x ("},
};

INSTANTIATE_TEST_SUITE_P(Table, ScannerTokens, ::testing::ValuesIn(kScanCases));

TEST(Scanner, shouldKeepBytesOfGbkTextInsideStrings)
{
    ScanInit("\"\xB5\xC7\xC2\xBC\"", nullptr);
    ASSERT_EQ(ScanNextToken(), TOK_STRATOM);
    EXPECT_STREQ(ScanGetValue().text, "\xB5\xC7\xC2\xBC");
}

TEST(Scanner, shouldCollapseEscapesOfStringTokens)
{
    ScanInit("\"a\\tb\\c1\"", nullptr);
    ASSERT_EQ(ScanNextToken(), TOK_STRATOM);
    EXPECT_STREQ(ScanGetValue().text, "a\tb\x03");
}

TEST(Scanner, shouldInternNamesIgnoringCaseKeepingTheFirstForm)
{
    ScanInit("scannerFoo SCANNERFOO %scannerVar %SCANNERVAR", nullptr);
    ASSERT_EQ(ScanNextToken(), TOK_IDENT);
    const char* first = ScanGetValue().text;
    ASSERT_EQ(ScanNextToken(), TOK_IDENT);
    EXPECT_EQ(ScanGetValue().text, first);
    EXPECT_STREQ(first, "scannerFoo");
    ASSERT_EQ(ScanNextToken(), TOK_VAR);
    const char* var = ScanGetValue().text;
    ASSERT_EQ(ScanNextToken(), TOK_VAR);
    EXPECT_EQ(ScanGetValue().text, var);
}

TEST(Scanner, shouldGiveKeywordsTheTokenLine)
{
    ScanInit("\n\nwhile\r\nif", nullptr);
    ASSERT_EQ(ScanNextToken(), TOK_kwWHILE);
    EXPECT_EQ(ScanGetValue().intValue, 3);
    ASSERT_EQ(ScanNextToken(), TOK_kwIF);
    EXPECT_EQ(ScanGetValue().intValue, 4);
    // The token line counts line feeds only; the reader line counts carriage returns too.
    EXPECT_EQ(ScanGetLine(), 4);
    EXPECT_EQ(ScanGetReaderLine(), 5);
}

// ---- Escapes ----

struct EscapeCase
{
    const char* escaped;
    const char* bytes;
};

const EscapeCase kCollapseCases[] = {
    {"\\n\\r\\t", "\n\r\t"},
    {"\\x41\\x6a\\xFF", "Aj\xFF"},
    {"\\c0\\c1\\c2\\c3\\c4\\c5\\c6\\c7\\c8\\c9", "\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E"},
    {"\\cr\\cp\\co", "\x0F\x10\x11"},
    {"\\\\\\\"\\'\\q", "\\\"'q"},
    {"plain", "plain"},
};

TEST(Escapes, shouldCollapseEveryEscapeForm)
{
    for (const EscapeCase& c : kCollapseCases)
    {
        std::string text = c.escaped;
        ASSERT_TRUE(CollapseEscapes(text.data())) << c.escaped;
        EXPECT_STREQ(text.c_str(), c.bytes) << c.escaped;
    }
}

TEST(Escapes, shouldRejectIncompleteHexAndUnknownColourEscapes)
{
    for (const char* bad : {"\\x4", "\\x", "\\xg1", "\\cz", "\\c"})
    {
        std::string text = bad;
        EXPECT_FALSE(CollapseEscapes(text.data())) << bad;
    }
}

TEST(Escapes, shouldExpandSpecialBytes)
{
    char out[128];
    const struct
    {
        const char* bytes;
        const char* escaped;
    } cases[] = {
        {"a\tb\x03", "a\\tb\\c1"},          {"\x10\x11", "\\x10\\x11"},          {"\x0F\x02\x0E", "\\cr\\c0\\c9"},
        {"\n\r\"'\\", "\\n\\r\\\"\\'\\\\"}, {"\x01\x12\x1F", "\\x01\\x12\\x1F"}, {"\xB5\xC7 ok", "\xB5\xC7 ok"},
    };
    for (const auto& c : cases)
    {
        char* end = ExpandEscapes(out, c.bytes);
        EXPECT_STREQ(out, c.escaped);
        EXPECT_EQ(end, out + std::strlen(c.escaped));
    }
}

TEST(Escapes, shouldRoundTripColourAndTabText)
{
    std::string text = "a\\tb\\c1";
    ASSERT_TRUE(CollapseEscapes(text.data()));
    char out[64];
    ExpandEscapes(out, text.c_str());
    EXPECT_STREQ(out, "a\\tb\\c1");
}

// ---- Over-long tokens: a lexical error, never the end of the process ----

TEST(LongTokens, shouldAcceptAFiveThousandByteComment)
{
    ScriptTest::MessageCapture capture;
    const std::string text = "//" + std::string(5000, 'c') + "\n$scannerLong = 1;";
    const auto result = ScriptTest::Compile(text.c_str(), "long.cs");
    EXPECT_FALSE(result.syntaxError);
    EXPECT_EQ(result.statementCount, 1u);
    EXPECT_TRUE(capture.Messages().empty()) << capture.Joined();
}

TEST(LongTokens, shouldReportATokenLongerThanTheBufferAsASyntaxError)
{
    ScriptTest::ErrorVariableDouble errorVariable;
    // A string token of exactly the buffer's capacity (quotes included) still fits.
    const std::string fits = "$s = \"" + std::string(kScanMaxTokenLength - 2, 'x') + "\";";
    EXPECT_FALSE(ScriptTest::Compile(fits.c_str(), "fits.cs").syntaxError);

    const std::string texts[] = {
        "$s = \"" + std::string(kScanMaxTokenLength - 1, 'x') + "\";",
        "$s = \"" + std::string(5000, 'x') + "\";",
        "$" + std::string(5000, 'v') + " = 1;",
        std::string(5000, 'f') + "();",
        "$s = " + std::string(5000, '7') + ";",
    };
    for (const std::string& text : texts)
    {
        ScriptTest::MessageCapture capture;
        const auto result = ScriptTest::Compile(text.c_str(), "long.cs");
        EXPECT_TRUE(result.syntaxError) << text.substr(0, 20);
        ASSERT_FALSE(capture.Messages().empty());
        EXPECT_EQ(capture.Messages()[0].level, 2);
        EXPECT_EQ(capture.Messages()[0].text, "CMDlex: Token buffer overflow\n");
        // The syntax-error report follows.
        ASSERT_GE(capture.Messages().size(), 2u);
        EXPECT_EQ(capture.Messages()[1].text,
                  "\xD3\xEF\xB7\xA8\xB4\xED\xCE\xF3! \xCE\xBB\xD3\xDA\xCE\xC4\xBC\xFE: long.cs, "
                  "\xB5\xDA"
                  "1\xD0\xD0.");
    }
}

TEST(LongTokens, shouldKeepStatementsBeforeTheLongToken)
{
    const std::string text = "$a = 1;\n$b = \"" + std::string(6000, 'y') + "\";";
    const auto result = ScriptTest::Compile(text.c_str(), "long.cs");
    EXPECT_TRUE(result.syntaxError);
    EXPECT_EQ(result.statementCount, 1u);
}
} // namespace
