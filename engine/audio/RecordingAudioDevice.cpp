/*
 * Plays voices on paper: Start appends a record, the setters change it, and Advance moves its
 * clock until the clip ends or loops. Records stay sorted by id because ids only grow and pruning
 * keeps their order, which lets the lookup by id use a binary search. A setter ignores an id that
 * is unknown, pruned or already ended. Nothing moves between calls to Advance, so the caller
 * drives time.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace furrow {

VoiceId RecordingAudioDevice::Start(const std::shared_ptr<const AudioClip>& clip,
                                    const VoiceParams& params) {
    VoiceRecord r;
    r.id = _nextId++;
    // A null clip is recorded with no name and length 0, so its voice ends at the first Advance
    // that finds it unpaused.
    r.clipName = clip ? clip->name() : std::string();
    r.clipLength = clip ? clip->length() : 0;
    r.atStart = params;
    r.current = params;
    _voices.push_back(std::move(r));
    ++_started;
    Prune();
    // The new voice is still playing, so Prune cannot have removed it and it is still last.
    return _voices.back().id;
}

VoiceRecord* RecordingAudioDevice::FindMutable(VoiceId voice) {
    auto it = std::lower_bound(_voices.begin(), _voices.end(), voice,
                               [](const VoiceRecord& r, VoiceId id) { return r.id < id; });
    return it != _voices.end() && it->id == voice ? &*it : nullptr;
}

// The pointer is good only until the next Start, which may reallocate or trim the vector.
const VoiceRecord* RecordingAudioDevice::Find(VoiceId voice) const {
    return const_cast<RecordingAudioDevice*>(this)->FindMutable(voice);
}

void RecordingAudioDevice::Update(VoiceId voice, const VoiceParams& params) {
    if (VoiceRecord* r = FindMutable(voice); r && r->playing()) {
        r->current = params;
        ++r->updates;
    }
}

void RecordingAudioDevice::SetPaused(VoiceId voice, bool paused) {
    if (VoiceRecord* r = FindMutable(voice); r && r->playing()) {
        r->paused = paused;
    }
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    if (VoiceRecord* r = FindMutable(voice); r && r->playing()) {
        r->stopped = true;
    }
}

bool RecordingAudioDevice::IsPlaying(VoiceId voice) const {
    const VoiceRecord* r = Find(voice);
    return r && r->playing();
}

float RecordingAudioDevice::PlaybackTime(VoiceId voice) const {
    const VoiceRecord* r = Find(voice);
    return r ? r->time : 0;
}

void RecordingAudioDevice::SetListener(Vec3 position, Quat rotation) {
    _listenerPosition = position;
    _listenerRotation = rotation;
}

void RecordingAudioDevice::Advance(float realSeconds) {
    for (VoiceRecord& r : _voices) {
        if (!r.playing() || r.paused) {
            continue;
        }
        // This check must come before the looping branch, where fmod by a zero length would give
        // NaN.
        if (r.clipLength <= 0) {
            r.finished = true;  // nothing to play, looping or not
            continue;
        }
        // A negative pitch counts as 0, so time never runs backwards; at pitch 2, half a second
        // adds 1.0.
        r.time += realSeconds * std::max(r.current.pitch, 0.0f);
        if (r.time >= r.clipLength) {
            if (r.current.loop) {
                // The overshoot carries into the next round, even across several: 5.5 in a clip of
                // length 2 becomes 1.5.
                r.time = std::fmod(r.time, r.clipLength);
            } else {
                r.time = r.clipLength;
                r.finished = true;
            }
        }
    }
}

std::vector<const VoiceRecord*> RecordingAudioDevice::VoicesOf(const std::string& clip) const {
    std::vector<const VoiceRecord*> out;
    for (const VoiceRecord& r : _voices) {
        if (r.clipName == clip) {
            out.push_back(&r);
        }
    }
    return out;
}

size_t RecordingAudioDevice::playingCount() const {
    return static_cast<size_t>(std::count_if(_voices.begin(), _voices.end(),
                                             [](const VoiceRecord& r) { return r.playing(); }));
}

size_t RecordingAudioDevice::audibleCount() const {
    return static_cast<size_t>(std::count_if(_voices.begin(), _voices.end(),
                                             [](const VoiceRecord& r) { return r.audible(); }));
}

void RecordingAudioDevice::Prune() {
    // Trimmed in steps of a quarter so that starting a voice stays cheap on average.
    if (_voices.size() <= historyKept + historyKept / 4 + 1) {
        return;
    }
    size_t excess = _voices.size() - historyKept;
    // Playing voices are passed over, so the list can stay above the limit. The count is captured
    // by reference so that it holds even if the algorithm copies the predicate.
    std::erase_if(_voices, [&](const VoiceRecord& r) {
        if (excess > 0 && !r.playing()) {
            --excess;
            return true;
        }
        return false;
    });
}

}  // namespace furrow
