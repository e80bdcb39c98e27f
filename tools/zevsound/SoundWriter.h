// The writer of the sample sounds: tones, noise bursts and a looping chord as 16-bit mono WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SoundWriter
{
constexpr int kSampleRate = 22050;

// A sine tone of the frequency, length and peak amplitude (0 to 1), with 5 ms fades at both ends
// so it starts and stops without a click.
std::vector<std::int16_t> Tone(double hertz, int milliseconds, double amplitude, int rate = kSampleRate);
// White noise from a fixed seed, falling off linearly over its length.
std::vector<std::int16_t> Noise(int milliseconds, double amplitude, int rate = kSampleRate);
// A major chord on the root whose every partial completes whole cycles in the length, so the file
// loops without a seam.
std::vector<std::int16_t> Chord(double rootHertz, int milliseconds, double amplitude, int rate = kSampleRate);
// The samples as a RIFF WAVE file: PCM, one channel, 16 bits.
std::vector<unsigned char> Wav(const std::vector<std::int16_t>& samples, int rate = kSampleRate);
// Runs a command line (kind and its numbers, see the usage text); false with a message.
bool Make(const std::vector<std::string>& arguments, std::vector<unsigned char>& out, std::string& error);
} // namespace SoundWriter
