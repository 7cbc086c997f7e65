// artgen <sheets-folder> <font-file> <output-folder> [name-part ...]: draws every picture of the catalogue,
// every sheet image laid out by its sheet data file under the sheets folder, and every sound, into the
// output folder, with "manifest.txt" listing what it wrote. With name parts, only the files whose names
// hold one of them are written (and no manifest). The output depends on nothing but the inputs.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "artgen.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

constexpr int kSampleRate = 22050;
constexpr unsigned kMaxThreads = 4;

// One file to write and what writes it; false (with the reason) when it fails.
struct Job {
    std::string file;
    std::function<bool(Fonts&, std::string&)> run;
};

// The low-resolution form of a twin's name: " (960x640)" taken out before ".png".
std::string lowName(const std::string& name) {
    std::string key = kTwinSuffix + ".png";
    auto at = name.rfind(key);
    return at == std::string::npos ? name : name.substr(0, at) + ".png";
}

// The twin's name: " (960x640)" before ".png".
std::string twinName(const std::string& name) { return name.substr(0, name.size() - 4) + kTwinSuffix + ".png"; }

// Writes a surface as a PNG.
bool savePng(SDL_Surface* surface, const fs::path& file, std::string& error) {
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

// The catalogue's pictures, every Theme of a "{T}" name, each at its size and its twin at twice it.
void addPictures(std::vector<Job>& jobs, const fs::path& out) {
    for (const PictureEntry& entry : pictureCatalogue()) {
        const auto at = entry.name.find("{T}");
        for (int theme = 0; theme < (at == std::string::npos ? 1 : 3); ++theme) {
            std::string name = entry.name;
            if (at != std::string::npos) name.replace(at, 3, kThemes[theme]);
            for (int scale = 1; scale <= (entry.twin ? 2 : 1); ++scale) {
                std::string file = scale == 2 ? twinName(name) : name;
                jobs.push_back({file, [entry, name, theme, scale, path = out / file](Fonts& fonts, std::string& error) {
                                    Canvas canvas(static_cast<int>(std::lround(entry.w * scale)),
                                                  static_cast<int>(std::lround(entry.h * scale)), scale, &fonts);
                                    Piece piece{name, theme, numberOf(name), {0, 0, entry.w, entry.h}, {0, 0, entry.w, entry.h}};
                                    entry.paint(canvas, piece);
                                    return savePng(canvas.surface(), path, error);
                                }});
            }
        }
    }
}

// The painter whose prefix fits the frame name best, or null.
const FrameEntry* painterFor(const std::vector<FrameEntry>& frames, const std::string& name) {
    const FrameEntry* best = nullptr;
    std::size_t bestLength = 0;
    for (const FrameEntry& f : frames) {
        const auto at = f.prefix.find("{T}");
        for (int theme = 0; theme < (at == std::string::npos ? 1 : 3); ++theme) {
            std::string prefix = f.prefix;
            if (at != std::string::npos) prefix.replace(at, 3, kThemes[theme]);
            if (name.compare(0, prefix.size(), prefix) == 0 && prefix.size() > bestLength) {
                best = &f;
                bestLength = prefix.size();
            }
        }
    }
    return best;
}

// The smallest power of two that is at least n.
int powerOfTwo(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// Draws one sheet image: every frame by its painter inside its colour rectangle, copied to its texture
// rectangle; frames that share a texture rectangle are one picture, drawn once.
bool drawSheet(const fs::path& data, const fs::path& file, Fonts& fonts, std::string& error) {
    std::ifstream in(data, std::ios::binary);
    nlohmann::json sheet = nlohmann::json::parse(in, nullptr, false);
    if (sheet.is_discarded() || !sheet.contains("frames")) {
        error = "cannot read " + data.string();
        return false;
    }
    static const std::vector<FrameEntry> painters = frameCatalogue();
    const bool twin = data.stem().string().size() > kTwinSuffix.size() &&
                      data.stem().string().ends_with(kTwinSuffix);
    const double scale = twin ? 2 : 1;
    int width = 1, height = 1;
    for (const auto& f : sheet["frames"]) {
        const auto& t = f["textureRect"];
        width = std::max(width, t["x"].get<int>() + t["width"].get<int>());
        height = std::max(height, t["y"].get<int>() + t["height"].get<int>());
    }
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, powerOfTwo(width), powerOfTwo(height), 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!image) {
        error = SDL_GetError();
        return false;
    }
    SDL_FillRect(image, nullptr, 0);
    std::vector<std::array<int, 4>> drawn;
    for (const auto& f : sheet["frames"]) {
        const auto& c = f["spriteColorRect"];
        const auto& t = f["textureRect"];
        const auto& box = f["spriteSourceSize"];
        std::array<int, 4> tex{t["x"].get<int>(), t["y"].get<int>(), t["width"].get<int>(), t["height"].get<int>()};
        if (std::find(drawn.begin(), drawn.end(), tex) != drawn.end()) continue;
        drawn.push_back(tex);
        const std::string name = lowName(f["name"].get<std::string>());
        const FrameEntry* painter = painterFor(painters, name);
        if (!painter || f.value("textureRotated", false)) {
            error = "no painter for the frame \"" + name + "\" of " + data.filename().string();
            SDL_FreeSurface(image);
            return false;
        }
        Canvas canvas(box["width"].get<int>(), box["height"].get<int>(), scale, &fonts);
        Piece piece{name, themeOf(name), numberOf(name), {0, 0, canvas.width(), canvas.height()},
                    {c["x"].get<int>() / scale, c["y"].get<int>() / scale, c["width"].get<int>() / scale,
                     c["height"].get<int>() / scale}};
        canvas.setClip(piece.color.x, piece.color.y, piece.color.w, piece.color.h);
        painter->paint(canvas, piece);
        canvas.copyTo(image, c["x"].get<int>(), c["y"].get<int>(), tex[2], tex[3], tex[0], tex[1]);
    }
    return savePng(image, file, error);
}

// Every sheet data file's image, named like the data file with ".png".
void addSheets(std::vector<Job>& jobs, const fs::path& sheets, const fs::path& out) {
    std::vector<fs::path> files;
    for (const char* folder : {"athlete", "scenery"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(sheets / folder, ec)) {
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& data : files) {
        std::string file = data.stem().string() + ".png";
        jobs.push_back({file, [data, path = out / file](Fonts& fonts, std::string& error) {
                            return drawSheet(data, path, fonts, error);
                        }});
    }
}

// Writes 16-bit mono PCM samples as a RIFF WAVE file, which SDL2_mixer plays whatever the file's name.
bool writeWave(const fs::path& file, const std::vector<std::int16_t>& samples, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&out](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    if (!out) error = "cannot write " + file.string();
    return static_cast<bool>(out);
}

// Every sound of the catalogue.
void addSounds(std::vector<Job>& jobs, const fs::path& out) {
    for (const SoundEntry& entry : soundCatalogue()) {
        jobs.push_back({entry.name, [entry, path = out / entry.name](Fonts&, std::string& error) {
                            std::vector<std::int16_t> samples;
                            for (float v : entry.make(kSampleRate)) {
                                samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000)));
                            }
                            return writeWave(path, samples, error);
                        }});
    }
}

// Runs the jobs on a few threads, each with its own fonts; false when any failed (each failure printed).
bool runJobs(const std::vector<Job>& jobs, const fs::path& font) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex printing;
    auto work = [&] {
        Fonts fonts(font);
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            std::string error;
            if (!jobs[i].run(fonts, error)) {
                std::lock_guard<std::mutex> lock(printing);
                std::cerr << "artgen: " << jobs[i].file << ": " << error << "\n";
                ok = false;
            }
        }
    };
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    return ok;
}

}  // namespace

}  // namespace artgen

// Reads the arguments (answering --help, refusing unknown flags), makes the jobs and runs them.
int main(int argc, char** argv) {
    using namespace artgen;
    namespace fs = std::filesystem;
    const std::string usage =
        "usage: artgen <sheets-folder> <font-file> <output-folder> [name-part ...]\n"
        "       artgen -h | --help   (shows this; a path whose name starts with '-' is given as ./-name)\n";
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::cout << usage;
        return 0;
    }
    for (const std::string& arg : args) {
        if (!arg.empty() && arg[0] == '-') {
            std::cerr << "artgen: unknown flag \"" << arg << "\"\n" << usage;
            return 2;
        }
    }
    if (args.size() < 3) {
        std::cerr << usage;
        return 2;
    }
    const fs::path sheets = argv[1];
    const fs::path font = argv[2];
    const fs::path out = argv[3];
    std::vector<std::string> only(argv + 4, argv + argc);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (TTF_Init() != 0) {
        std::cerr << "artgen: " << TTF_GetError() << "\n";
        return 1;
    }
    if (TTF_Font* probe = TTF_OpenFont(font.string().c_str(), 12)) {
        TTF_CloseFont(probe);
    } else {
        std::cerr << "artgen: cannot open the font " << font.string() << ": " << TTF_GetError() << "\n";
        return 1;
    }
    std::vector<Job> jobs;
    addPictures(jobs, out);
    addSheets(jobs, sheets, out);
    addSounds(jobs, out);
    if (!only.empty()) {
        std::erase_if(jobs, [&only](const Job& job) {
            return std::none_of(only.begin(), only.end(),
                                [&job](const std::string& part) { return job.file.find(part) != std::string::npos; });
        });
    }
    bool ok = runJobs(jobs, font);
    TTF_Quit();
    if (!ok) return 1;
    if (only.empty()) {
        std::vector<std::string> names;
        for (const Job& job : jobs) names.push_back(job.file);
        std::sort(names.begin(), names.end());
        std::ofstream manifest(out / "manifest.txt", std::ios::binary | std::ios::trunc);
        for (const auto& name : names) manifest << name << "\n";
    }
    std::cout << "artgen: wrote " << jobs.size() << " files under " << out.string() << "\n";
    return 0;
}
