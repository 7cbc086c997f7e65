// sheettables <sheets-folder> <output.cpp>: writes the game's sheet data as constant frame records, one
// table per sheet file of <sheets-folder>/athlete and <sheets-folder>/scenery (a name found in both is
// taken from athlete/, as the game always looked there first), ordered by sheet name.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: sheettables <sheets-folder> <output.cpp>\n";

// A C++ string literal of a text: quotes, backslashes and every byte outside printable ASCII escaped.
std::string literal(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// "{x, y, width, height}" of a rectangle of a frame record.
std::string rect(const nlohmann::json& r) {
    return "{" + std::to_string(r.at("x").get<int>()) + ", " + std::to_string(r.at("y").get<int>()) + ", " +
           std::to_string(r.at("width").get<int>()) + ", " + std::to_string(r.at("height").get<int>()) + "}";
}

// One frame record as an initializer of a SheetFrameRecord; throws on a malformed record.
std::string frame(const nlohmann::json& record) {
    const nlohmann::json& size = record.at("spriteSourceSize");
    return "{" + literal(record.at("name").get<std::string>()) + ", " + rect(record.at("spriteColorRect")) + ", " +
           rect(record.at("textureRect")) + ", {" + std::to_string(size.at("width").get<int>()) + ", " +
           std::to_string(size.at("height").get<int>()) + "}, " +
           (record.at("spriteTrimmed").get<bool>() ? "true" : "false") + ", " +
           (record.at("textureRotated").get<bool>() ? "true" : "false") + "}";
}

// Every sheet file by sheet name, athlete/ before scenery/.
std::map<std::string, fs::path> sheetFiles(const fs::path& root) {
    std::map<std::string, fs::path> files;
    for (const char* folder : {"athlete", "scenery"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            if (entry.path().extension() == ".json") files.emplace(entry.path().stem().string(), entry.path());
        }
    }
    return files;
}

// The whole generated source.
std::string source(const std::map<std::string, fs::path>& files) {
    std::ostringstream frames;
    std::ostringstream tables;
    std::size_t first = 0;
    for (const auto& [name, file] : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + file.string());
        const nlohmann::json data = nlohmann::json::parse(in);
        std::size_t count = 0;
        for (const nlohmann::json& record : data.at("frames")) {
            frames << "    " << frame(record) << ",\n";
            ++count;
        }
        tables << "    {" << literal(name) << ", kFrames + " << first << ", " << count << "},\n";
        first += count;
    }
    return "// Written by tools/sheettables from sheets/ at build time; sheets/ is where to change the data.\n"
           "\n"
           "#include \"shell/sheetTables.h\"\n"
           "\n"
           "namespace shell {\n"
           "\n"
           "namespace {\n"
           "\n"
           "constexpr SheetFrameRecord kFrames[] = {\n" +
           frames.str() +
           "};\n"
           "\n"
           "constexpr SheetTable kTables[] = {\n" +
           tables.str() +
           "};\n"
           "\n"
           "}  // namespace\n"
           "\n"
           "// Every sheet of the game, ordered by name.\n"
           "std::span<const SheetTable> sheetTables() { return kTables; }\n"
           "\n"
           "}  // namespace shell\n";
}

}  // namespace

// Writes the tables.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "sheettables: unknown flag \"" << arg << "\"\n" << kUsage;
            return 2;
        }
    }
    if (argc != 3) {
        std::cerr << kUsage;
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path output = argv[2];
    try {
        const auto files = sheetFiles(root);
        if (files.empty()) throw std::runtime_error("no sheet data under " + root.string());
        const std::string text = source(files);
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw std::runtime_error("cannot write " + output.string());
    } catch (const std::exception& error) {
        std::cerr << "sheettables: " << error.what() << "\n";
        std::error_code ec;
        fs::remove(output, ec);
        return 1;
    }
    return 0;
}
