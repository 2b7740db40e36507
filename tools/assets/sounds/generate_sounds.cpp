// Writes one WAV clip for every name of the game's clip list into the given folder.
//
//   casino_generate_sounds <output folder>
//
// Every clip is made from a seed derived from its name, so builds are reproducible.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/services/sound_clips.h"
#include "recipes.h"

namespace {

std::uint64_t SeedOf(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char character : name) {
        hash = (hash ^ static_cast<unsigned char>(character)) * 1099511628211ULL;
    }
    return hash;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: casino_generate_sounds <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "casino_generate_sounds: %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (const std::string_view name : casino::sound_clips::kAll) {
        casino::Random random(SeedOf(name));
        const casino::sounds::Clip clip = casino::sounds::MakeClip(name, random);
        const auto samples = clip.Finish(casino::sounds::PeakFor(name), 0.004);
        const std::filesystem::path target = folder / (std::string(name) + ".wav");
        std::filesystem::path partial = target;
        partial += ".partial";
        if (!casino::sounds::WriteWav(partial.string(), samples)) {
            std::fprintf(stderr, "casino_generate_sounds: %s could not be written\n", partial.c_str());
            return 1;
        }
        std::filesystem::rename(partial, target, error);
        if (error) {
            std::fprintf(stderr, "casino_generate_sounds: %s: %s\n", target.c_str(), error.message().c_str());
            return 1;
        }
    }
    return 0;
}
