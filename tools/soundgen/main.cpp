// furrow_soundgen OUTPUT_DIR: writes the game's synthesised sounds as WAV files.

#include <cstdio>
#include <filesystem>

#include "tools/soundgen/SoundSynth.h"

// Writes each clip from SynthesiseAll to the output directory under the clip's own name, stopping
// with exit code 1 at the first file that fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: furrow_soundgen OUTPUT_DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    // The error code is not checked here: WriteWav creates no directories, so a missing one shows
    // up as its first failure.
    std::filesystem::create_directories(dir, ec);
    int written = 0;
    for (const auto& clip : furrow::soundgen::SynthesiseAll()) {
        std::filesystem::path file = dir / (clip.name + ".wav");
        if (!furrow::soundgen::WriteWav(file.string(), clip.samples,
                                        furrow::soundgen::kSampleRate)) {
            std::fprintf(stderr, "furrow_soundgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("furrow_soundgen: %d sounds in %s\n", written, dir.string().c_str());
    return 0;
}
