// The gameplay code's shared trims, level and rank tables and the link-effect record conversion.
#include "GamePlay/Common/GameplayUtilities.h"

#include <cstring>
#include <iterator>

#include "Common/StringTable.h"

namespace
{
// Cumulative experience by level. Levels 0-5, 10, 50, 100, 150, 200, 250, 299 and 300 carry the
// game's values; the levels between them are this client's own: interpolated in the logarithm
// between the neighbouring given values and rounded, which keeps the table strictly rising.
constexpr RHXu64 kLevelUpExp[kMaxCharacterLevel + 1] = {
    0, 50, 140, 640, 2640, 6312,
    10028, 15933, 25313, 40217, 63895, 74970,
    87964, 103211, 121100, 142090, 166718, 195615,
    229520, 269302, 315980, 370748, 435009, 510408,
    598875, 702677, 824470, 967373, 1135046, 1331781,
    1562615, 1833459, 2151248, 2524118, 2961617, 3474947,
    4077251, 4783950, 5613141, 6586052, 7727596, 9067001,
    10638562, 12482517, 14646081, 17184649, 20163222, 23658063,
    27758656, 32569994, 38215270, 40816310, 43594385, 46561543,
    49730654, 53115464, 56730654, 60591904, 64715962, 69120715,
    73825268, 78850027, 84216784, 89948819, 96070992, 102609857,
    109593777, 117053042, 125020006, 133529224, 142617604, 152324565,
    162692209, 173765504, 185592480, 198224434, 211716154, 226126159,
    241516950, 257955283, 275512455, 294264618, 314293107, 335684792,
    358532457, 382935198, 408998860, 436836488, 466568826, 498324830,
    532242239, 568468164, 607159728, 648484751, 692622472, 739764333,
    790114803, 843892270, 901329984, 962677073, 1028199620, 1064182706,
    1101425063, 1139970762, 1179865414, 1221156227, 1263892062, 1308123490,
    1353902849, 1401284312, 1450323947, 1501079783, 1553611881, 1607982403,
    1664255686, 1722498322, 1782779228, 1845169738, 1909743678, 1976577462,
    2045750175, 2117343670, 2191442665, 2268134845, 2347510960, 2429664937,
    2514693992, 2602698742, 2693783324, 2788055521, 2885626887, 2986612880,
    3091133001, 3199310929, 3311274674, 3427156725, 3547094208, 3671229049,
    3799708138, 3932683507, 4070312511, 4212758007, 4360188555, 4512778612,
    4670708743, 4834165830, 5003343294, 5178441328, 5359667129, 5547235145,
    5741367330, 5882134206, 6026352406, 6174106548, 6325483327, 6480571563,
    6639462253, 6802248626, 6969026196, 7139892819, 7314948751, 7494296706,
    7678041915, 7866292189, 8059157986, 8256752466, 8459191570, 8666594076,
    8879081678, 9096779053, 9319813933, 9548317183, 9782422877, 10022268376,
    10267994409, 10519745153, 10777668324, 11041915257, 11312640997, 11590004392,
    11874168185, 12165299107, 12463567979, 12769149809, 13082223896, 13402973935,
    13731588125, 14068259280, 14413184940, 14766567489, 15128614274, 15499537723,
    15879555476, 16268890507, 16667771256, 17076431765, 17495111815, 17924057065,
    18363519196, 18813756063, 19275031840, 19638408080, 20008634751, 20385841000,
    20770158407, 21161721032, 21560665463, 21967130864, 22381259021, 22803194394,
    23233084165, 23671078293, 24117329563, 24571993638, 25035229119, 25507197596,
    25988063705, 26477995184, 26977162937, 27485741087, 28003907040, 28531841547,
    29069728767, 29617756331, 30176115405, 30745000760, 31324610842, 31915147832,
    32516817729, 33129830410, 33754399713, 34390743505, 35039083760, 35699646638,
    36372662561, 37058366298, 37756997040, 38468798490, 39194018944, 39932911380,
    40685733544, 41452748042, 42234222430, 43030429309, 43841646417, 44668156731,
    45510248561, 46368215652, 47242357287, 48132978392, 49040389640, 49792342809,
    50555825935, 51331015811, 52118091939, 52917236577, 53728634774, 54552474420,
    55388946281, 56238244054, 57100564402, 57976107004, 58865074603, 59767673047,
    60684111344, 61614601705, 62559359595, 63518603783, 64492556391, 65481442950,
    66485492448, 67504937381, 68540013815, 69590961431, 70658023589, 71741447379,
    72841483678, 73958387212, 75092416612, 76243834476, 77412907425, 78599906173,
    79805105581, 81028784726, 82271226964, 83532719997, 84813555936, 86114031374,
    87434447449, 88775109918, 90136329227, 91518420579, 92921704013, 94346504475,
    95793151893, 97261981254, 98753332681, 100267551512, 101804988382, 103365999300,
    104811048660,
};
static_assert(std::size(kLevelUpExp) == kMaxCharacterLevel + 1);

constexpr RHXi32 kMilitaryRankThreshold[kLastRankIndex + 1] = {
    20, 78, 206, 393, 714, 1185, 1878, 2896, 4606, 7119, 10813, 16244, 25225, 38426, 57831, 86357, 132949, 208287};
constexpr RHXi32 kReputationThreshold[kLastRankIndex + 1] = {
    2000,  4000,  6000,  8000,   13000,  18000,  23000,  28000,  40000,
    52000, 64000, 76000, 103000, 130000, 157000, 184000, 250000, 400000};
constexpr RHXi32 kAmmoStorageCapacity[kLastRankIndex + 1] = {
    0,      0,      0,       1000,    5000,    20000,   60000,   120000,  250000,
    500000, 800000, 1000000, 1500000, 2000000, 2500000, 3000000, 3500000, 4000000};

RHXi32 RankEntry(const RHXi32 (&table)[kLastRankIndex + 1], RHXi32 index)
{
    return index >= 0 && index <= kLastRankIndex ? table[index] : 0;
}

bool IsTrimBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The version-2 and version-3 block layouts of the link-effect records.
constexpr std::size_t kAutoDirectFirstField = 4;
constexpr std::size_t kAutoDirectBlocks = 6;
constexpr std::size_t kAutoDirectBlockV2 = 872;
constexpr std::size_t kAutoDirectBlockV3 = 876;
static_assert(kAutoDirectFirstField + kAutoDirectBlocks * kAutoDirectBlockV2 == kAutoDirectRecordSizeV2);
static_assert(kAutoDirectFirstField + kAutoDirectBlocks * kAutoDirectBlockV3 == kAutoDirectRecordSizeV3);
} // namespace

const char* TrimToStringTable(const char* text)
{
    if (!text)
        text = "";
    std::size_t begin = 0, end = std::strlen(text);
    while (begin < end && IsTrimBlank(text[begin]))
        ++begin;
    while (end > begin && IsTrimBlank(text[end - 1]))
        --end;
    if (!gStringTable)
        return "";
    return gStringTable->InternN(text + begin, static_cast<RHXu32>(end - begin), true);
}

void TrimSpaces(char* text)
{
    if (!text)
        return;
    const std::size_t length = std::strlen(text);
    if (length > kTrimSpacesLimit)
        return;
    std::size_t begin = 0, end = length;
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    std::memmove(text, text + begin, end - begin);
    text[end - begin] = '\0';
}

const char* GetSexName(RHXi32 sex)
{
    return sex == 1 ? "Female" : "Male";
}

RHXu64 GetLevelUpExp(RHXi32 level)
{
    return level >= 0 && level <= kMaxCharacterLevel ? kLevelUpExp[level] : kLevelUpExpOutOfRange;
}

RHXi32 GetMilitaryRankThreshold(RHXi32 rank)
{
    return RankEntry(kMilitaryRankThreshold, rank);
}

RHXi32 GetReputationThreshold(RHXi32 rank)
{
    return RankEntry(kReputationThreshold, rank);
}

RHXi32 GetAmmoStorageCapacity(RHXi32 level)
{
    return RankEntry(kAmmoStorageCapacity, level);
}

void ConvertAutoDirectRecord(RHXu8* destination, const RHXu8* source)
{
    if (!destination || !source)
        return;
    std::memset(destination, 0, kAutoDirectRecordSizeV3);
    std::memcpy(destination, source, kAutoDirectFirstField);
    for (std::size_t k = 0; k < kAutoDirectBlocks; ++k)
        std::memcpy(destination + kAutoDirectFirstField + kAutoDirectBlockV3 * k,
                    source + kAutoDirectFirstField + kAutoDirectBlockV2 * k, kAutoDirectBlockV2);
}
