// zevsound: writes a small sample sound (a tone, a noise burst or a looping chord) as a WAV file.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "SoundWriter.h"

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: zevsound KIND NUMBERS... OUTPUT.wav\n"
                             "  tone HERTZ MILLISECONDS AMPLITUDE\n"
                             "  noise MILLISECONDS AMPLITUDE\n"
                             "  chord ROOT_HERTZ MILLISECONDS AMPLITUDE\n");
        return 2;
    }
    std::vector<std::string> arguments(argv + 1, argv + argc - 1);
    std::vector<unsigned char> bytes;
    std::string error;
    if (!SoundWriter::Make(arguments, bytes, error))
    {
        std::fprintf(stderr, "zevsound: %s\n", error.c_str());
        return 1;
    }
    std::ofstream output(argv[argc - 1], std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output)
    {
        std::fprintf(stderr, "zevsound: cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    return 0;
}
