// The writer of the sample sounds: synthesis and the WAV encoding.
#include "SoundWriter.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kEdgeMs = 5;

std::int16_t ToSample(double value)
{
    if (value > 1.0)
        value = 1.0;
    if (value < -1.0)
        value = -1.0;
    return static_cast<std::int16_t>(std::lround(value * 32767.0));
}

void Put(std::vector<unsigned char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutTag(std::vector<unsigned char>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}

bool ParseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && !*end && std::isfinite(value);
}
} // namespace

std::vector<std::int16_t> SoundWriter::Tone(double hertz, int milliseconds, double amplitude, int rate)
{
    const int frames = rate * milliseconds / 1000;
    const int edge = rate * kEdgeMs / 1000;
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        double gain = amplitude;
        if (i < edge)
            gain *= static_cast<double>(i) / edge;
        if (frames - 1 - i < edge)
            gain *= static_cast<double>(frames - 1 - i) / edge;
        out[static_cast<std::size_t>(i)] = ToSample(gain * std::sin(2.0 * kPi * hertz * i / rate));
    }
    return out;
}

std::vector<std::int16_t> SoundWriter::Noise(int milliseconds, double amplitude, int rate)
{
    const int frames = rate * milliseconds / 1000;
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    std::uint32_t seed = 0x2545F491u;
    for (int i = 0; i < frames; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 23) - 1.0;
        out[static_cast<std::size_t>(i)] = ToSample(amplitude * white * (1.0 - static_cast<double>(i) / frames));
    }
    return out;
}

std::vector<std::int16_t> SoundWriter::Chord(double rootHertz, int milliseconds, double amplitude, int rate)
{
    const int frames = rate * milliseconds / 1000;
    const double seconds = static_cast<double>(frames) / rate;
    // Root, major third and fifth (4:5:6), each rounded to whole cycles over the length.
    const double ratios[] = {1.0, 1.25, 1.5};
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        double value = 0.0;
        for (double ratio : ratios)
        {
            const double cycles = std::round(rootHertz * ratio * seconds);
            value += std::sin(2.0 * kPi * cycles * i / frames);
        }
        out[static_cast<std::size_t>(i)] = ToSample(amplitude * value / 3.0);
    }
    return out;
}

std::vector<unsigned char> SoundWriter::Wav(const std::vector<std::int16_t>& samples, int rate)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, 1, 2); // mono
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate * 2), 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    for (std::int16_t sample : samples)
        Put(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

bool SoundWriter::Make(const std::vector<std::string>& arguments, std::vector<unsigned char>& out, std::string& error)
{
    std::vector<double> numbers;
    for (std::size_t i = 1; i < arguments.size(); ++i)
    {
        double value = 0.0;
        if (!ParseNumber(arguments[i], value))
        {
            error = "\"" + arguments[i] + "\" is not a number";
            return false;
        }
        numbers.push_back(value);
    }
    const std::string kind = arguments.empty() ? "" : arguments[0];
    auto needs = [&](std::size_t count) {
        if (numbers.size() == count)
            return true;
        error = kind + " takes " + std::to_string(count) + " numbers";
        return false;
    };
    auto ms = [&](std::size_t i) { return static_cast<int>(numbers[i]); };
    if (kind == "tone" && needs(3))
        out = Wav(Tone(numbers[0], ms(1), numbers[2]));
    else if (kind == "noise" && needs(2))
        out = Wav(Noise(ms(0), numbers[1]));
    else if (kind == "chord" && needs(3))
        out = Wav(Chord(numbers[0], ms(1), numbers[2]));
    else
    {
        if (error.empty())
            error = "unknown sound kind \"" + kind + "\"";
        return false;
    }
    return true;
}
