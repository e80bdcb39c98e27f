// System font faces for building fonts: face names of the data mapped to fontconfig families.
#include "Graphics/GrafX/FontFaces.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <strings.h>

#include "Common/StringUtil.h"

namespace
{

// The family every Chinese face of the data is drawn with: the one CJK family the client installs.
constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";
// What fontconfig is asked for when a face is not on the system and for the CJK fallback.
constexpr const char* kCjkLanguage = "zh-cn";

// The Chinese faces the data names (narrow literals are GBK) and their English names.
const char* const kChineseFaces[] = {
    "宋体",     "新宋体", "黑体",   "微软雅黑", "楷体",    "楷体_GB2312", "仿宋",          "仿宋_GB2312",
    "隶书",     "幼圆",   "华文细黑", "华文黑体", "华文楷体", "华文宋体",    "华文中宋",      "华文仿宋",
    "方正舒体", "方正姚体", "SimSun", "NSimSun",  "SimHei",  "KaiTi",       "Microsoft YaHei", "FangSong",
    "LiSu",     "YouYuan",
};

struct PinKey
{
    std::string face;
    bool operator<(const PinKey& other) const { return strcasecmp(face.c_str(), other.face.c_str()) < 0; }
};

std::map<PinKey, FontFaces::FaceFile>& Pins()
{
    static std::map<PinKey, FontFaces::FaceFile> pins;
    return pins;
}

FontFaces::FaceFile& PinnedFallback()
{
    static FontFaces::FaceFile fallback;
    return fallback;
}

std::string WideToUtf8(const RHXwchar* wide, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
    {
        RHXu32 cp = wide[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < count && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[++i] - 0xDC00);
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp < 0x800)
        {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool gFontconfigStarted = false;

// The best file fontconfig has for a family (and a language, when given) at a weight.
bool MatchFile(const std::string& family, const char* language, RHXi32 weight, FontFaces::FaceFile& out)
{
    if (!FcInit())
        return false;
    gFontconfigStarted = true;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (language)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    if (match)
    {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            out.path = reinterpret_cast<const char*>(file);
            out.index = index;
            found = true;
        }
        FcPatternDestroy(match);
    }
    return found;
}

} // namespace

namespace FontFaces
{

std::string MapFaceName(const char* face)
{
    if (!face)
        return {};
    for (const char* chinese : kChineseFaces)
        if (strcasecmp(face, chinese) == 0)
            return kCjkFamily;
    const int count = GbkToWide(face, -1, nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(count), u'\0');
    GbkToWide(face, -1, wide.data(), count);
    return WideToUtf8(wide.data(), count);
}

bool FindFaceFiles(const char* face, RHXi32 weight, FaceFiles& out)
{
    if (!face)
        return false;
    auto pinned = Pins().find(PinKey{face});
    bool havePrimary = false;
    if (pinned != Pins().end())
    {
        out.primary = pinned->second;
        havePrimary = true;
    }
    bool haveFallback = false;
    if (!PinnedFallback().path.empty())
    {
        out.fallback = PinnedFallback();
        haveFallback = true;
    }
    if (!havePrimary)
        havePrimary = MatchFile(MapFaceName(face), nullptr, weight, out.primary);
    if (!haveFallback)
        haveFallback = MatchFile(kCjkFamily, kCjkLanguage, weight, out.fallback);
    if (!havePrimary && haveFallback)
    {
        out.primary = out.fallback;
        havePrimary = true;
    }
    if (havePrimary && !haveFallback)
        out.fallback = out.primary;
    return havePrimary;
}

void PinFace(const char* face, const FaceFile& file)
{
    if (face)
        Pins()[PinKey{face}] = file;
}

void PinFallback(const FaceFile& file)
{
    PinnedFallback() = file;
}

void ClearPins()
{
    Pins().clear();
    PinnedFallback() = FaceFile{};
}

void Shutdown()
{
    if (gFontconfigStarted)
        FcFini();
    gFontconfigStarted = false;
}

} // namespace FontFaces
