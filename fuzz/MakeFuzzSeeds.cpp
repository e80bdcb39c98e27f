// Writes the generated seeds of the fuzz targets: deeply nested and long scripts and object texts,
// compiled files of long scripts, and packages of many entries under deep paths.
//
// Usage: fuzz_make_seeds <folder>. Writes <folder>/scripts/*.cs, <folder>/compiled/*.cmp and
// <folder>/packages/*.bin, each at most kMaxSeedSize bytes (the fuzz runs' -max_len).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "PackageWriter.h"
#include "Script/Runtime/CodeBlock.h"
#include "Script/Compiler/Compiler.h"

namespace
{
constexpr std::size_t kMaxSeedSize = 256 * 1024;

std::string Repeat(const std::string& piece, std::size_t count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// As many repetitions of piece as fit in the seed size after the fixed parts.
std::size_t Fit(const std::string& piece, std::size_t fixed)
{
    return (kMaxSeedSize - fixed) / piece.size();
}

std::string Chain(const std::string& op)
{
    const std::string piece = " " + op + " 1";
    return "$x = 1" + Repeat(piece, Fit(piece, 16)) + ";\n";
}

std::string Nested(const std::string& open, const std::string& middle, const std::string& close, std::size_t depth)
{
    return Repeat(open, depth) + middle + Repeat(close, depth);
}

// Object text as save writes it: nested groups, each with a field and a few members.
std::string ObjectText(std::size_t depth, std::size_t members)
{
    std::string text;
    for (std::size_t level = 0; level < depth; ++level)
    {
        text += std::string(level * 7, ' ') + "new CGroupBase(SeedGroup" + std::to_string(level) + ") {\r\n";
        text += std::string(level * 7 + 7, ' ') + "level = \"" + std::to_string(level) + "\";\r\n";
        for (std::size_t m = 0; m < members; ++m)
            text += std::string(level * 7 + 7, ' ') + "new ScriptObject() {\r\n" + std::string(level * 7 + 14, ' ') +
                    "member = \"" + std::to_string(m) + "\";\r\n" + std::string(level * 7 + 7, ' ') + "};\r\n";
    }
    for (std::size_t level = depth; level-- > 0;)
        text += std::string(level * 7, ' ') + "};\r\n";
    return text;
}

std::vector<std::pair<std::string, std::string>> Scripts()
{
    std::vector<std::pair<std::string, std::string>> scripts = {
        {"chain_plus", Chain("+")},
        {"chain_concat", Chain("@")},
        {"chain_and", Chain("&&")},
        {"chain_or", Chain("||")},
        {"chain_spc", Chain("SPC")},
        {"chain_streq", Chain("$=")},
        {"chain_conditional", "$x = 1" + Repeat(" ? 1 : 1", Fit(" ? 1 : 1", 16)) + ";\n"},
        {"chain_fields", "$x = %o" + Repeat(".a", Fit(".a", 16)) + ";\n"},
        {"chain_methods", "%o" + Repeat(".f()", Fit(".f()", 16)) + ";\n"},
        {"chain_index", "$x = $a[1" + Repeat(",1", Fit(",1", 16)) + "];\n"},
        {"chain_below_limit", "$x = 1" + Repeat(" + 1", Compiler::kMaxNodeDepth - 10) + "; echo($x);\n"},
        {"case_values", "switch ($x) { case 1" + Repeat(" or 1", Fit(" or 1", 64)) + ": $y = 1; }\n"},
        {"nested_parentheses", "$x = " + Nested("(", "1", ")", 400) + ";\n"},
        {"nested_blocks", Nested("if (1) {", "$x = 1;", "}", 400) + "\n"},
        {"nested_chains", "$x = " + Repeat("(", 100) + "1" + Repeat(Repeat(" + 1", 200) + ")", 100) + ";\n"},
        {"else_if_chain", "if ($x == 0) $y = 0;" + Repeat(" else if ($x == 1) $y = 1;", 2000) + "\n"},
        {"negations", "$x = " + Repeat("!", 2000) + "1;\n"},
        {"nested_objects", Nested("new ScriptObject() { a = 1; ", "", "};", 300) + "\n"},
        {"object_text_deep", ObjectText(25, 1)},
        {"object_text_wide", ObjectText(4, 600)},
        {"long_line", Repeat("$x = $x @ \"abc\"; ", Fit("$x = $x @ \"abc\"; ", 0))},
        {"long_string", "$x = \"" + std::string(kMaxSeedSize - 16, 'a') + "\";\n"},
    };
    std::string functions;
    for (std::size_t i = 0; functions.size() < kMaxSeedSize - 64; ++i)
        functions += "function f" + std::to_string(i) + "(%a) { return %a + " + std::to_string(i) + "; }\n";
    scripts.emplace_back("many_functions", functions);
    scripts.emplace_back("many_parameters", "function f(%p" + Repeat(", %p", Fit(", %p", 64)) + ") { return %p; }\n");
    return scripts;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::fprintf(stderr, "fuzz_make_seeds: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

// The compiled file of a script that compiles, or empty.
std::string CompiledFile(const std::string& name, const std::string& text)
{
    Compiler::CompiledScript compiled;
    if (!Compiler::CompileText(name.c_str(), text.c_str(), Compiler::IdentifierForm::File, compiled))
        return {};
    std::vector<char> buffer(4 * kMaxSeedSize);
    CMemoryStream stream(static_cast<RHXu32>(buffer.size()), buffer.data(), false, true);
    if (!CCodeBlock::WriteCompiled(stream, compiled) || stream.GetPosition() > kMaxSeedSize)
        return {};
    return std::string(buffer.data(), stream.GetPosition());
}

// The fuzz target's input: a little-endian u16 index size, the index, then volume 1.
std::string PackageSeed(PackageWriter& writer)
{
    writer.Build();
    const std::string& index = writer.Index();
    if (index.size() > 0xFFFF)
        return {};
    std::string seed;
    seed += static_cast<char>(index.size() & 0xFF);
    seed += static_cast<char>(index.size() >> 8);
    seed += index;
    seed += writer.Volume(0);
    return seed.size() <= kMaxSeedSize ? seed : std::string();
}

std::vector<std::pair<std::string, std::string>> Packages()
{
    std::vector<std::pair<std::string, std::string>> packages;
    {
        // Many small entries: as many records as the index size field allows.
        PackageWriter writer;
        for (int i = 0; i < 1500; ++i)
            writer.Add("Data/many/f" + std::to_string(i) + ".txt", "x", PackageWriter::Storage::Stored);
        packages.emplace_back("many_entries", PackageSeed(writer));
    }
    {
        // Paths of many folders, with the long records that hold them.
        PackageWriter writer;
        writer.SetShortRecords(false);
        for (int i = 0; i < 100; ++i)
            writer.Add(Repeat("d/", 100) + "f" + std::to_string(i) + ".txt", "deep", PackageWriter::Storage::Stored);
        packages.emplace_back("deep_paths", PackageSeed(writer));
    }
    {
        // One entry of many compressed blocks.
        PackageWriter writer;
        std::string bytes;
        for (int i = 0; bytes.size() < 200 * 1024; ++i)
            bytes += "block " + std::to_string(i * 7919 % 10007) + "\n";
        writer.Add("Data/blocks.txt", bytes, PackageWriter::Storage::Compressed, 0, 1024);
        packages.emplace_back("many_blocks", PackageSeed(writer));
    }
    return packages;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_make_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    for (const char* folder : {"scripts", "compiled", "packages"})
        std::filesystem::create_directories(root / folder);
    CStringTable::Create();

    bool ok = true;
    for (const auto& [name, text] : Scripts())
    {
        ok = WriteFile(root / "scripts" / (name + ".cs"), text.substr(0, kMaxSeedSize)) && ok;
        // A text whose compiled file is too large is cut at a statement end to a half, a quarter...
        std::string compiled = CompiledFile(name + ".cs", text);
        for (std::size_t part = text.size() / 2; compiled.empty() && part > 1024; part /= 2)
        {
            const bool lines = text.find('\n') < text.size() - 1;
            const std::size_t cut = lines ? text.rfind('\n', part) : text.rfind("; ", part);
            if (cut == std::string::npos)
                break;
            compiled = CompiledFile(name + ".cs", text.substr(0, cut + 1));
        }
        if (!compiled.empty())
            ok = WriteFile(root / "compiled" / (name + ".cmp"), compiled) && ok;
    }
    for (const auto& [name, bytes] : Packages())
        if (!bytes.empty())
            ok = WriteFile(root / "packages" / (name + ".bin"), bytes) && ok;
    CStringTable::Destroy();
    return ok ? 0 : 1;
}
