// zevdialog: writes the dialog-text file "Data/Dialog.dat" from a text file of one text a line:
// the name (at most 20 characters), a tab, then the text, in which "\n" stands for a line break.
// Lines starting with "#" and empty lines are skipped.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "DialogTableWriter.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: zevdialog <texts.tsv> <Dialog.dat>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in)
    {
        std::fprintf(stderr, "zevdialog: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> texts;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab > 20)
        {
            std::fprintf(stderr, "zevdialog: %s:%d needs a name of 1 to 20 characters, a tab and the text\n", argv[1],
                         number);
            return 1;
        }
        std::string text;
        for (std::size_t i = tab + 1; i < line.size(); ++i)
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n')
            {
                text += '\n';
                ++i;
            }
            else
                text += line[i];
        texts.emplace_back(line.substr(0, tab), text);
    }
    const std::vector<std::uint8_t> bytes = WriteDialogTable(texts);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
    {
        std::fprintf(stderr, "zevdialog: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
