// The script scanner: tokens of script text, the escape routines and the syntax-error report.
#include "Script/Compiler/ScriptScanner.h"

#include <cstdlib>
#include <cstring>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Compiler/Compiler.h"
#include "Script/Console/Console.h"
#include "Script/Compiler/ScriptGrammar.h"

namespace
{
// Console category of the script engine's messages.
constexpr RHXi32 kScriptCategory = 2;

// The token codes of the grammar, by their generated names.
using Tok = ScriptYYtokentype;

struct ScannerState
{
    const char* text = "";
    const char* fileName = nullptr;
    RHXu32 position = 0;  // start of the next token
    RHXu32 handedOut = 0; // bytes the reader has handed out
    RHXi32 tokenLine = 1;
    RHXi32 readerLine = 1;
    ScanTokenValue value;
};

ScannerState gScan;

ScanErrorVariableStore gErrorStore{nullptr, nullptr};

// The byte at index: looking at it hands it out (the reader's position and line follow), except for
// the terminator, which only reports the end.
RHXu8 At(RHXu32 index)
{
    const auto c = static_cast<RHXu8>(gScan.text[index]);
    if (c && index >= gScan.handedOut)
    {
        for (RHXu32 i = gScan.handedOut; i <= index; ++i)
            if (gScan.text[i] == '\r' || gScan.text[i] == '\n')
                ++gScan.readerLine;
        gScan.handedOut = index + 1;
    }
    return c;
}

bool IsLetter(RHXu8 c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(RHXu8 c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(RHXu8 c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(RHXu8 c)
{
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The end of a variable name's tail from index: letters, digits, underscores and colons, not ending
// in a colon.
RHXu32 VariableTailEnd(RHXu32 index)
{
    RHXu32 end = index;
    for (RHXu8 c = At(end); IsLetter(c) || IsDigit(c) || c == ':'; c = At(end))
        ++end;
    while (end > index && gScan.text[end - 1] == ':')
        --end;
    return end;
}

// InternN is limited to 255 characters; longer names are interned through a copy.
const char* InternName(const char* text, RHXu32 length)
{
    if (length <= CStringTable::kMaxNLength)
        return gStringTable->InternN(text, length);
    return gStringTable->Intern(Compiler::CopyText(text, length));
}

int Token(int kind, RHXu32 end)
{
    gScan.position = end;
    return kind;
}

int Operator(int kind, RHXu32 end)
{
    gScan.value.intValue = kind;
    return Token(kind, end);
}

// A token too long for the token buffer: a lexical error; the parser then reports a syntax error.
int TokenTooLong(RHXu32 end)
{
    Con::errorTyped(kScriptCategory, "CMDlex: %s\n", "Token buffer overflow");
    return Token(Tok::TOK_ILLEGAL, end);
}

struct Keyword
{
    const char* text;
    int token;
};

// Reserved words. Equal-length matches go to the earlier kind, so these win over identifiers.
const Keyword kKeywords[] = {
    {"or", Tok::TOK_kwOR},         {"break", Tok::TOK_kwBREAK},         {"return", Tok::TOK_kwRETURN},
    {"else", Tok::TOK_kwELSE},     {"while", Tok::TOK_kwWHILE},         {"if", Tok::TOK_kwIF},
    {"for", Tok::TOK_kwFOR},       {"continue", Tok::TOK_kwCONTINUE},   {"function", Tok::TOK_kwFUNCTION},
    {"new", Tok::TOK_kwNEW},       {"datablock", Tok::TOK_kwDATABLOCK}, {"case", Tok::TOK_kwCASE},
    {"switch", Tok::TOK_kwSWITCH}, {"default", Tok::TOK_kwDEFAULT},     {"package", Tok::TOK_kwPACKAGE},
};

int ScanWord(RHXu32 start)
{
    RHXu32 end = start + 1;
    for (RHXu8 c = At(end); IsLetter(c) || IsDigit(c); c = At(end))
        ++end;
    const char* word = gScan.text + start;
    const RHXu32 length = end - start;
    auto is = [&](const char* text) { return std::strlen(text) == length && std::memcmp(word, text, length) == 0; };

    if (is("switch") && At(end) == '$')
    {
        gScan.value.intValue = gScan.tokenLine;
        return Token(Tok::TOK_kwSWITCHSTR, end + 1);
    }
    if (length > kScanMaxTokenLength)
        return TokenTooLong(end);
    static const struct
    {
        const char* text;
        RHXi32 byte;
    } kConcat[] = {{"NL", '\n'}, {"TAB", '\t'}, {"SPC", ' '}};
    for (const auto& c : kConcat)
        if (is(c.text))
        {
            gScan.value.intValue = c.byte;
            return Token(Tok::TOK_CONCAT, end);
        }
    for (const Keyword& k : kKeywords)
        if (is(k.text))
        {
            gScan.value.intValue = gScan.tokenLine;
            return Token(k.token, end);
        }
    if (is("true") || is("false"))
    {
        gScan.value.intValue = word[0] == 't' ? 1 : 0;
        return Token(Tok::TOK_INTCONST, end);
    }
    gScan.value.text = InternName(word, length);
    return Token(Tok::TOK_IDENT, end);
}

int ScanNumber(RHXu32 start)
{
    if (gScan.text[start] == '0' && (At(start + 1) == 'x' || At(start + 1) == 'X') && IsHexDigit(At(start + 2)))
    {
        RHXu32 end = start + 2;
        RHXu32 value = 0;
        for (RHXu8 c = At(end); IsHexDigit(c); c = At(++end))
            value = value * 16 + static_cast<RHXu32>(HexValue(c));
        if (end - start > kScanMaxTokenLength)
            return TokenTooLong(end);
        gScan.value.intValue = static_cast<RHXi32>(value);
        return Token(Tok::TOK_INTCONST, end);
    }
    RHXu32 end = start;
    while (IsDigit(At(end)))
        ++end;
    bool isFloat = false;
    if (At(end) == '.' && IsDigit(At(end + 1)))
    {
        isFloat = true;
        end += 2;
        while (IsDigit(At(end)))
            ++end;
    }
    if (At(end) == 'e' || At(end) == 'E')
    {
        RHXu32 e = end + 1;
        if (At(e) == '+' || At(e) == '-')
            ++e;
        if (IsDigit(At(e)))
        {
            while (IsDigit(At(e)))
                ++e;
            end = e;
            isFloat = true;
        }
    }
    if (end - start > kScanMaxTokenLength)
        return TokenTooLong(end);
    char* digits = Compiler::CopyText(gScan.text + start, end - start);
    if (isFloat)
    {
        gScan.value.floatValue = std::strtod(digits, nullptr);
        return Token(Tok::TOK_FLTCONST, end);
    }
    // Decimal integers beyond 32 bits stop at the largest value, as the standard conversion does.
    const long long value = std::strtoll(digits, nullptr, 10);
    gScan.value.intValue = value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<RHXi32>(value);
    return Token(Tok::TOK_INTCONST, end);
}

int ScanString(RHXu32 start)
{
    const char quote = gScan.text[start];
    RHXu32 end = start + 1;
    for (;;)
    {
        const RHXu8 c = At(end);
        if (c == static_cast<RHXu8>(quote))
            break;
        if (c == '\\')
        {
            const RHXu8 escaped = At(end + 1);
            if (escaped == 0 || escaped == '\n')
                return Token(Tok::TOK_ILLEGAL, start + 1); // an unmatched quote
            end += 2;
            continue;
        }
        if (c == 0 || c == '\r' || c == '\n')
            return Token(Tok::TOK_ILLEGAL, start + 1);
        ++end;
    }
    ++end;
    if (end - start > kScanMaxTokenLength)
        return TokenTooLong(end);
    char* text = Compiler::CopyText(gScan.text + start + 1, end - start - 2);
    if (!CollapseEscapes(text))
        return Token(0, end); // an invalid escape reads as the end of the text
    gScan.value.text = text;
    return Token(quote == '"' ? Tok::TOK_STRATOM : Tok::TOK_TAGATOM, end);
}

int ScanVariableOrOperator(RHXu32 start)
{
    const char sigil = gScan.text[start];
    const RHXu8 next = At(start + 1);
    if (IsLetter(next))
    {
        const RHXu32 end = VariableTailEnd(start + 2);
        if (end - start > kScanMaxTokenLength)
            return TokenTooLong(end);
        gScan.value.text = InternName(gScan.text + start, end - start);
        return Token(Tok::TOK_VAR, end);
    }
    if (IsDigit(next))
    {
        RHXu32 end = start + 1;
        while (IsDigit(At(end)))
            ++end;
        if (IsLetter(At(end)))
            return Token(Tok::TOK_ILLEGAL, VariableTailEnd(end + 1)); // a variable name starting with a digit
    }
    if (next == '=')
        return Operator(sigil == '$' ? Tok::TOK_opSTREQ : Tok::TOK_opMODASN, start + 2);
    if (sigil == '%')
        return Operator('%', start + 1);
    return Token(Tok::TOK_ILLEGAL, start + 1);
}

} // namespace

void ScanInit(const char* text, const char* fileName)
{
    gScan = ScannerState{};
    gScan.text = text ? text : "";
    gScan.fileName = fileName;
}

const ScanTokenValue& ScanGetValue()
{
    return gScan.value;
}

const char* ScanGetFileName()
{
    return gScan.fileName;
}

RHXi32 ScanGetLine()
{
    return gScan.tokenLine;
}

RHXi32 ScanGetReaderLine()
{
    return gScan.readerLine;
}

RHXu32 ScanGetReaderPosition()
{
    return gScan.handedOut;
}

int ScanNextToken()
{
    gScan.value = ScanTokenValue{};
    for (;;)
    {
        const RHXu32 s = gScan.position;
        const RHXu8 c = At(s);
        switch (c)
        {
        case 0:
            return 0;
        case ' ':
        case '\t':
        case '\v':
        case '\f':
        case '\r':
            gScan.position = s + 1;
            continue;
        case '\n':
            ++gScan.tokenLine;
            gScan.position = s + 1;
            continue;
        case '/':
            if (At(s + 1) == '/')
            {
                RHXu32 end = s + 2;
                for (RHXu8 b = At(end); b && b != '\r' && b != '\n'; b = At(end))
                    ++end;
                gScan.position = end;
                continue;
            }
            return At(s + 1) == '=' ? Operator(Tok::TOK_opDIVASN, s + 2) : Operator('/', s + 1);
        case '"':
        case '\'':
            return ScanString(s);
        case '$':
        case '%':
            return ScanVariableOrOperator(s);
        case '=':
            return At(s + 1) == '=' ? Operator(Tok::TOK_opEQ, s + 2) : Operator('=', s + 1);
        case '!':
            if (At(s + 1) == '=')
                return Operator(Tok::TOK_opNE, s + 2);
            if (At(s + 1) == '$' && At(s + 2) == '=')
                return Operator(Tok::TOK_opSTRNE, s + 3);
            return Operator('!', s + 1);
        case '<':
        case '>':
        {
            const bool less = c == '<';
            const RHXu8 n = At(s + 1);
            if (n == '=')
                return Operator(less ? Tok::TOK_opLE : Tok::TOK_opGE, s + 2);
            if (n == c)
            {
                if (At(s + 2) == '=')
                    return Operator(less ? Tok::TOK_opSHLASN : Tok::TOK_opSHRASN, s + 3);
                return Operator(less ? Tok::TOK_opSHL : Tok::TOK_opSHR, s + 2);
            }
            return Operator(c, s + 1);
        }
        case '&':
        case '|':
        {
            const RHXu8 n = At(s + 1);
            if (n == c)
                return Operator(c == '&' ? Tok::TOK_opAND : Tok::TOK_opOR, s + 2);
            if (n == '=')
                return Operator(c == '&' ? Tok::TOK_opANDASN : Tok::TOK_opORASN, s + 2);
            return Operator(c, s + 1);
        }
        case ':':
            return At(s + 1) == ':' ? Operator(Tok::TOK_opCOLONCOLON, s + 2) : Operator(':', s + 1);
        case '-':
        case '+':
        {
            const RHXu8 n = At(s + 1);
            if (n == c)
                return Operator(c == '-' ? Tok::TOK_opMINUSMINUS : Tok::TOK_opPLUSPLUS, s + 2);
            if (n == '=')
                return Operator(c == '-' ? Tok::TOK_opMINUSASN : Tok::TOK_opPLUSASN, s + 2);
            return Operator(c, s + 1);
        }
        case '*':
            return At(s + 1) == '=' ? Operator(Tok::TOK_opMULASN, s + 2) : Operator('*', s + 1);
        case '^':
            return At(s + 1) == '=' ? Operator(Tok::TOK_opXORASN, s + 2) : Operator('^', s + 1);
        case '@':
            gScan.value.intValue = 0;
            return Token(Tok::TOK_CONCAT, s + 1);
        case '?':
        case '[':
        case ']':
        case '(':
        case ')':
        case '.':
        case ';':
        case '{':
        case '}':
        case ',':
        case '~':
            return Operator(c, s + 1);
        default:
            break;
        }
        if (IsLetter(c))
            return ScanWord(s);
        if (IsDigit(c))
            return ScanNumber(s);
        // A byte that starts no token (#, `, a backslash, control bytes, bytes of 0x80 and above).
        return Token(Tok::TOK_ILLEGAL, s + 1);
    }
}

// ---- Escapes ----

namespace
{
// Colour bytes of "\c0" to "\c9".
constexpr RHXu8 kColourBytes[10] = {2, 3, 4, 5, 6, 7, 8, 11, 12, 14};
} // namespace

bool CollapseEscapes(char* text)
{
    char* out = text;
    for (const char* in = text; *in;)
    {
        if (*in != '\\')
        {
            *out++ = *in++;
            continue;
        }
        ++in;
        const char c = *in;
        if (c == 0)
            break; // a backslash at the very end: nothing follows it
        ++in;
        switch (c)
        {
        case 'n':
            *out++ = '\n';
            break;
        case 'r':
            *out++ = '\r';
            break;
        case 't':
            *out++ = '\t';
            break;
        case 'x':
        {
            const auto hi = static_cast<RHXu8>(in[0]);
            if (!IsHexDigit(hi))
            {
                *out = 0;
                return false;
            }
            const auto lo = static_cast<RHXu8>(in[1]);
            if (!IsHexDigit(lo))
            {
                *out = 0;
                return false;
            }
            *out++ = static_cast<char>(HexValue(hi) * 16 + HexValue(lo));
            in += 2;
            break;
        }
        case 'c':
        {
            const char code = *in;
            if (code >= '0' && code <= '9')
                *out++ = static_cast<char>(kColourBytes[code - '0']);
            else if (code == 'r')
                *out++ = 15;
            else if (code == 'p')
                *out++ = 16;
            else if (code == 'o')
                *out++ = 17;
            else
            {
                *out = 0;
                return false;
            }
            ++in;
            break;
        }
        default:
            *out++ = c;
            break;
        }
    }
    *out = 0;
    return true;
}

char* ExpandEscapes(char* destination, const char* text)
{
    static const char kHex[] = "0123456789ABCDEF";
    char* out = destination;
    for (const char* in = text; *in; ++in)
    {
        const auto c = static_cast<RHXu8>(*in);
        int colour = -1;
        for (int i = 0; i < 10; ++i)
            if (kColourBytes[i] == c)
                colour = i;
        if (colour >= 0)
        {
            *out++ = '\\';
            *out++ = 'c';
            *out++ = static_cast<char>('0' + colour);
        }
        else if (c == 15)
        {
            *out++ = '\\';
            *out++ = 'c';
            *out++ = 'r';
        }
        else if (c == '\t' || c == '\n' || c == '\r')
        {
            *out++ = '\\';
            *out++ = c == '\t' ? 't' : c == '\n' ? 'n' : 'r';
        }
        else if (c == '"' || c == '\'' || c == '\\')
        {
            *out++ = '\\';
            *out++ = static_cast<char>(c);
        }
        else if (c < 32)
        {
            *out++ = '\\';
            *out++ = 'x';
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 15];
        }
        else
            *out++ = static_cast<char>(c);
    }
    *out = 0;
    return out;
}

// ---- Syntax-error report ----

namespace
{
// The excerpt keeps at least this much of the text before the error before a line end stops it,
// and at most kExcerptBefore bytes before and kExcerptAfter after.
constexpr RHXu32 kExcerptLineContext = 64;
constexpr RHXu32 kExcerptBefore = 247;
constexpr RHXu32 kExcerptTotal = 248;
constexpr RHXu32 kExcerptAfter = 128;

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

const char* GetErrorVariable(const char* name)
{
    return gErrorStore.get ? gErrorStore.get(name) : Con::getVariable(name);
}

void SetErrorVariable(const char* name, const char* value)
{
    if (gErrorStore.set)
        gErrorStore.set(name, value);
    else
        Con::setVariable(name, value);
}
} // namespace

void ScanSetErrorVariableStore(const ScanErrorVariableStore& store)
{
    gErrorStore = store;
}

void ScanBuildExcerpt(const char* text, RHXu32 position, char (&excerpt)[kScanExcerptSize])
{
    // Before: backwards from position - 1, never the first byte of the text.
    RHXu32 before = 0;
    bool full = false;
    for (RHXu32 i = position; i > 1; --i)
    {
        if (IsLineEnd(text[i - 1]) && before >= kExcerptLineContext)
            break;
        ++before;
        if (before == kExcerptBefore)
        {
            full = true;
            break;
        }
    }
    // After: counting from position itself.
    RHXu32 count = 0;
    if (!full)
    {
        while (1 + before + count < kExcerptTotal && count < kExcerptAfter && text[position + count] != 0)
        {
            if (IsLineEnd(text[position + count]) && count > kExcerptLineContext)
                break;
            ++count;
        }
    }
    const RHXu32 after = count ? count - 1 : 0;

    RHXu32 n = 0;
    std::memcpy(excerpt + n, text + position - before, before);
    n += before;
    excerpt[n++] = '<';
    excerpt[n++] = '<';
    excerpt[n++] = text[position];
    excerpt[n++] = '>';
    excerpt[n++] = '>';
    std::memcpy(excerpt + n, text + position + 1, after);
    n += after;
    excerpt[n] = 0;
    for (RHXu32 i = 0; i < n; ++i)
        if (excerpt[i] == '\r' && excerpt[i + 1] != '\n')
            excerpt[i] = '\n';
}

void ScanSyntaxError(const char*)
{
    Compiler::SetSyntaxErrorFlag(true);
    if (!gScan.fileName)
    {
        Con::errorTyped(kScriptCategory, "输入语句的语法错误!");
        return;
    }
    Con::errorTyped(kScriptCategory, "语法错误! 位于文件: %s, 第%d行.", gScan.fileName, gScan.tokenLine);

    char excerpt[kScanExcerptSize];
    ScanBuildExcerpt(gScan.text, gScan.handedOut, excerpt);
    Con::warnTyped(kScriptCategory, "语法错误! 第%d行.", gScan.readerLine);
    Con::warnTyped(kScriptCategory, "在<< >>符号标注的内部或附近发生语法错误:");
    Con::errorTyped(kScriptCategory, "%s", excerpt);
    Con::warnTyped(kScriptCategory, "错误报告结束.\n");

    char message[kScriptErrorSize];
    const char* previous = GetErrorVariable("$ScriptError");
    if (previous && previous[0])
        FormatString(message, sizeof(message), "语法错误! %s\n%s 第%d行.", previous, gScan.fileName, gScan.tokenLine);
    else
        FormatString(message, sizeof(message), "语法错误! 文件:%s 第%d行.", gScan.fileName, gScan.tokenLine);
    SetErrorVariable("$ScriptError", message);
}
