// zevparticles: writes a particle repository file from its text description.
//
// One statement per line; "#" starts a comment; words are separated by blanks.
//   record NAME                    starts a record (a name of at most 31 characters)
//   emitter KEY VALUE ... FLAG ... the record's emitter; keys: period periodVariance velocity
//                                  velocityVariance offset thetaMin thetaMax phiReferenceVel
//                                  phiVariance lifetime lifetimeVariance particles; flags:
//                                  overrideAdvance orientParticles orientOnCamera useEmitterSizes
//                                  useEmitterColors
//   node timeMultiple VALUE        the record's node datablock
//   particle KEY VALUE ... FLAG ...  appends a particle; keys: drag wind gravity inheritedVel
//                                  constantAcceleration lifetime lifetimeVariance spin spinMin
//                                  spinMax framesPerSec texture (a path of at most 31 characters),
//                                  colors (16 numbers), sizes (4), times (4); flags: invAlpha
//                                  animateTexture
// The defaults are the datablocks' own.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Particle
{
    std::map<std::string, float> values{
        {"drag", 0.0f}, {"wind", 1.0f},    {"gravity", 0.0f}, {"inheritedVel", 0.0f}, {"constantAcceleration", 0.0f},
        {"spin", 0.0f}, {"spinMin", 0.0f}, {"spinMax", 0.0f}};
    std::map<std::string, int> ints{{"lifetime", 1000}, {"lifetimeVariance", 0}, {"framesPerSec", 1}};
    bool invAlpha = false, animateTexture = false;
    float colors[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    float sizes[4] = {1, 1, 1, 1};
    float times[4] = {0, 1, 2, 2};
    std::string texture;
};

struct Record
{
    std::string name;
    std::map<std::string, float> values{{"velocity", 2.0f},     {"velocityVariance", 1.0f}, {"offset", 0.0f},
                                        {"thetaMin", 0.0f},     {"thetaMax", 90.0f},        {"phiReferenceVel", 0.0f},
                                        {"phiVariance", 360.0f}};
    std::map<std::string, int> ints{{"period", 100}, {"periodVariance", 0}, {"lifetime", 0}, {"lifetimeVariance", 0}};
    std::map<std::string, bool> flags{{"overrideAdvance", false},
                                      {"orientParticles", false},
                                      {"orientOnCamera", false},
                                      {"useEmitterSizes", false},
                                      {"useEmitterColors", false}};
    std::string particles;
    float timeMultiple = 1.0f;
    std::vector<Particle> list;
};

bool Number(const std::string& word, float& out)
{
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != 0 || !std::isfinite(v))
        return false;
    out = static_cast<float>(v);
    return true;
}

bool Integer(const std::string& word, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != 0 || v < -2147483647L || v > 2147483647L)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool Numbers(std::istringstream& words, float* out, int count)
{
    std::string word;
    for (int i = 0; i < count; ++i)
        if (!(words >> word) || !Number(word, out[i]))
            return false;
    return true;
}

bool ParseEmitter(std::istringstream& words, Record& r, std::string& why)
{
    std::string key, word;
    while (words >> key)
    {
        if (r.flags.count(key))
            r.flags[key] = true;
        else if (r.values.count(key))
        {
            if (!(words >> word) || !Number(word, r.values[key]))
                return why = key + " needs a number", false;
        }
        else if (r.ints.count(key))
        {
            if (!(words >> word) || !Integer(word, r.ints[key]))
                return why = key + " needs a whole number", false;
        }
        else if (key == "particles")
        {
            if (!(words >> r.particles) || r.particles.size() > 31)
                return why = "particles needs a text of at most 31 characters", false;
        }
        else
            return why = "unknown emitter word \"" + key + "\"", false;
    }
    return true;
}

bool ParseParticle(std::istringstream& words, Particle& p, std::string& why)
{
    std::string key, word;
    while (words >> key)
    {
        if (key == "invAlpha")
            p.invAlpha = true;
        else if (key == "animateTexture")
            p.animateTexture = true;
        else if (p.values.count(key))
        {
            if (!(words >> word) || !Number(word, p.values[key]))
                return why = key + " needs a number", false;
        }
        else if (p.ints.count(key))
        {
            if (!(words >> word) || !Integer(word, p.ints[key]))
                return why = key + " needs a whole number", false;
        }
        else if (key == "texture")
        {
            if (!(words >> p.texture) || p.texture.size() > 31)
                return why = "texture needs a path of at most 31 characters", false;
        }
        else if (key == "colors" || key == "sizes" || key == "times")
        {
            const int count = key == "colors" ? 16 : 4;
            float* out = key == "colors" ? p.colors : key == "sizes" ? p.sizes : p.times;
            if (!Numbers(words, out, count))
                return why = key + " needs " + std::to_string(count) + " numbers", false;
        }
        else
            return why = "unknown particle word \"" + key + "\"", false;
    }
    return true;
}

bool Parse(const std::string& text, std::vector<Record>& records, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        if (std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string keyword, why;
        if (!(words >> keyword))
            continue;
        if (keyword == "record")
        {
            Record r;
            if ((words >> r.name) && r.name.size() <= 31)
            {
                records.push_back(std::move(r));
                continue;
            }
            why = "record needs a name of at most 31 characters";
        }
        else if (records.empty())
            why = "\"" + keyword + "\" before the first record";
        else if (keyword == "emitter")
        {
            if (ParseEmitter(words, records.back(), why))
                continue;
        }
        else if (keyword == "node")
        {
            std::string key, word;
            if ((words >> key) && key == "timeMultiple" && (words >> word) && Number(word, records.back().timeMultiple))
                continue;
            why = "node needs timeMultiple and a number";
        }
        else if (keyword == "particle")
        {
            Particle p;
            if (ParseParticle(words, p, why))
            {
                records.back().list.push_back(std::move(p));
                continue;
            }
        }
        else
            why = "unknown statement \"" + keyword + "\"";
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    }
    return true;
}

// Little-endian writers.
void Put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}
void PutInt(std::string& out, int v)
{
    Put32(out, static_cast<std::uint32_t>(v));
}
void PutFloat(std::string& out, float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    Put32(out, v);
}
void PutText(std::string& out, const std::string& text, std::size_t size)
{
    std::string field(size, '\0');
    field.replace(0, text.size() < size ? text.size() : size - 1, text.substr(0, size - 1));
    out += field;
}

std::string Write(const std::vector<Record>& records)
{
    std::string out;
    PutInt(out, static_cast<int>(records.size()));
    for (const Record& r : records)
    {
        PutText(out, r.name, 32);
        PutInt(out, r.ints.at("period"));
        PutInt(out, r.ints.at("periodVariance"));
        for (const char* key :
             {"velocity", "velocityVariance", "offset", "thetaMin", "thetaMax", "phiReferenceVel", "phiVariance"})
            PutFloat(out, r.values.at(key));
        PutInt(out, r.ints.at("lifetime"));
        PutInt(out, r.ints.at("lifetimeVariance"));
        out.push_back(r.flags.at("overrideAdvance") ? 1 : 0);
        out.push_back(r.flags.at("orientParticles") ? 1 : 0);
        out.push_back(r.flags.at("orientOnCamera") ? 0 : 1); // "orientOnVelocity"
        out.push_back(r.flags.at("useEmitterSizes") ? 1 : 0);
        out.push_back(r.flags.at("useEmitterColors") ? 1 : 0);
        PutText(out, r.particles, 32);
        PutInt(out, static_cast<int>(r.list.size()));
        for (const Particle& p : r.list)
        {
            PutText(out, "", 32);
            for (const char* key : {"drag", "wind", "gravity", "inheritedVel", "constantAcceleration"})
                PutFloat(out, p.values.at(key));
            PutInt(out, p.ints.at("lifetime"));
            PutInt(out, p.ints.at("lifetimeVariance"));
            for (const char* key : {"spin", "spinMin", "spinMax"})
                PutFloat(out, p.values.at(key));
            out.push_back(p.invAlpha ? 1 : 0);
            out.push_back(p.animateTexture ? 1 : 0);
            PutInt(out, p.texture.empty() ? 0 : 1); // numFrames: recomputed when the textures load
            PutInt(out, p.ints.at("framesPerSec"));
            for (float f : p.colors)
                PutFloat(out, f);
            for (float f : p.sizes)
                PutFloat(out, f);
            for (float f : p.times)
                PutFloat(out, f);
            PutText(out, p.texture, 32);
        }
        PutFloat(out, r.timeMultiple);
        out += std::string(256, '\0');
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: zevparticles DESCRIPTION OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "zevparticles: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<Record> records;
    std::string error;
    if (!Parse(text.str(), records, error))
    {
        std::fprintf(stderr, "zevparticles: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::string bytes = Write(records);
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
        {
            std::remove(temporary.c_str());
            std::fprintf(stderr, "zevparticles: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0)
    {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "zevparticles: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
