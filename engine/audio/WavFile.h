#pragma once
// Reading sound clips from RIFF/WAVE files: PCM, 16-bit (8-bit is read too), mono or
// stereo, the form tools/soundgen writes into <build>/assets/sounds. Chunks other than
// "fmt " and "data" are skipped.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace furrow {

// Null, after one log line naming the file and the fault, when the file cannot be read
// or is not a WAV of that kind. The clip is named after the file without its extension.
std::shared_ptr<AudioClip> LoadWav(const std::string& path);
// The same from bytes in memory; `name` names the clip and the log lines.
std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, const std::string& name);

}  // namespace furrow
