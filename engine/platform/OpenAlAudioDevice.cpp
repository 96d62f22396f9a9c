/*
 * Plays clips as voices on a fixed pool of OpenAL sources that Open() creates. Start() takes a
 * free source or steals one, gives it the clip's cached PCM buffer and applies the parameters;
 * Update() and SetPaused() then steer it by voice id. Advance() has to be called regularly: it
 * returns finished voices' sources to the pool, follows the listener for partly positioned voices,
 * notices a lost device and now and then drops the buffers of dead clips. Calls with an id that
 * holds no source do nothing, so callers need not know whether a voice ever played.
 */
#include "engine/platform/OpenAlAudioDevice.h"

#include "engine/platform/OpenAlExtensions.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace furrow {
namespace {

// Points stderr at /dev/null while it lives. OpenAL's own log is turned off for good (unless
// the player set ALSOFT_LOGLEVEL), but ALSA prints straight to stderr as it probes the cards.
class QuietStderr {
public:
    explicit QuietStderr(bool on) {
        if (!on) {
            return;
        }
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        // Flushed first, so text written before this point still reaches the real stderr.
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // If a step fails, stderr goes back to what it was and the library is merely noisy;
        // Restore() does nothing when the dup itself failed.
        if (_saved < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
            Restore();
        }
        if (null >= 0) {
            // Descriptor 2 now refers to /dev/null by itself, so this extra one can go.
            close(null);
        }
    }
    ~QuietStderr() { Restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    void Restore() {
        if (_saved >= 0) {
            std::fflush(stderr);
            dup2(_saved, STDERR_FILENO);
            close(_saved);
            // Marks the work as done, so the destructor does not restore a second time after a
            // failed constructor.
            _saved = -1;
        }
    }
    int _saved = -1;
};

}  // namespace

namespace {

// Our world is left-handed (z forward); OpenAL's is right-handed (-z forward).
Vec3 ToAl(Vec3 v) {
    return {v.x, v.y, -v.z};
}

// Converts to 16 bits, averaging left and right when mixing down: 0.5 and 1.0 give 0.75, stored as
// 24575. Averaging keeps two full-scale channels within range, and the clamp catches samples
// beyond ±1 that would overflow the integer.
std::vector<int16_t> ToPcm(const std::vector<float>& samples, int channels, bool downmix) {
    std::vector<int16_t> out;
    auto pcm = [](float s) {
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    };
    if (downmix && channels == 2) {
        out.reserve(samples.size() / 2);
        for (size_t i = 0; i + 1 < samples.size(); i += 2) {
            out.push_back(pcm((samples[i] + samples[i + 1]) * 0.5f));
        }
        return out;
    }
    out.reserve(samples.size());
    for (float s : samples) {
        out.push_back(pcm(s));
    }
    return out;
}

}  // namespace

// `sources` and `slotVoice` run in parallel: a voice with slot 3 plays on sources[3], and
// slotVoice[3] holds its id. Start() and Free() change `voices` and `slotVoice` together, and a
// break in that pairing would leak a source or let two voices share one.
struct OpenAlAudioDevice::Impl {
    struct Buffers {
        // Weak, so the cache does not keep a clip alive; CollectBuffers() relies on its expiry.
        std::weak_ptr<const AudioClip> clip;
        ALuint asIs = 0;  // the clip's own channels
        ALuint mono = 0;  // a stereo clip mixed down, made when first positioned
    };
    struct Voice {
        size_t slot = 0;
        VoiceParams params;
        std::shared_ptr<const AudioClip> clip;  // kept while it plays
        // Rises with each voice started; Steal() uses it to tell the oldest.
        uint64_t order = 0;
        // Two separate reasons to be silent: the source runs only while both flags are false, so
        // ending one must not resume a voice the other still holds.
        bool pausedByCaller = false;
        bool heldByPitch = false;
    };

    OpenAlOptions options;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Set only for a loopback device; RenderLoopback() refuses without it.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    bool canCheckConnection = false;
    // Once set, Start() takes no source and Advance() ends the voices that remain.
    bool lost = false;
    std::string error;
    std::vector<ALuint> sources;
    std::vector<VoiceId> slotVoice;  // 0 when the source is free
    std::unordered_map<VoiceId, Voice> voices;
    std::unordered_map<const AudioClip*, Buffers> buffers;
    // Starts at 1 because 0 marks a free slot in `slotVoice`.
    VoiceId nextId = 1;
    uint64_t order = 0;
    uint64_t advances = 0;
    Vec3 listenerPosition;
    Quat listenerRotation;

    bool open() const { return context != nullptr; }
    // OpenAL's current context is shared by the whole process, so another device may have replaced
    // ours since the last call.
    void MakeCurrent() const {
        if (context && alcGetCurrentContext() != context) {
            alcMakeContextCurrent(context);
        }
    }
    void Close();
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip, bool mono);
    void Place(const Voice& v);
    void Apply(Voice& v, const VoiceParams& p, bool first);
    void Free(VoiceId id);
    bool Steal(int priority);
    void CollectBuffers();
};

// Also cleans up after an Open() that failed halfway, so device and context are tested separately.
// The order matters: OpenAL refuses to delete a buffer still attached to a source, and the context
// has to go before its device.
void OpenAlAudioDevice::Impl::Close() {
    if (context) {
        MakeCurrent();
        for (ALuint s : sources) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
        if (!sources.empty()) {
            alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
        }
        for (auto& [clip, b] : buffers) {
            // `asIs` is 0 when only the mixed-down version was made; OpenAL ignores the name 0
            // here.
            alDeleteBuffers(1, &b.asIs);
            if (b.mono) {
                alDeleteBuffers(1, &b.mono);
            }
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) {
        alcCloseDevice(device);
    }
    context = nullptr;
    device = nullptr;
    sources.clear();
    slotVoice.clear();
    voices.clear();
    buffers.clear();
}

ALuint OpenAlAudioDevice::Impl::BufferFor(const std::shared_ptr<const AudioClip>& clip, bool mono) {
    Buffers& b = buffers[clip.get()];
    // A newly inserted entry has an empty weak pointer, so it takes this path too, with nothing to
    // delete.
    if (b.clip.expired() || b.clip.lock() != clip) {
        // A clip gone and another one at its address: its buffers are stale.
        if (b.asIs) {
            alDeleteBuffers(1, &b.asIs);
        }
        if (b.mono) {
            alDeleteBuffers(1, &b.mono);
        }
        b = {};
        b.clip = clip;
    }
    // OpenAL positions only one-channel buffers, so a stereo clip needs a mixed-down copy to be
    // placed in space. A mono clip serves both uses from `asIs`.
    bool downmix = mono && clip->channels() == 2;
    ALuint& slot = downmix ? b.mono : b.asIs;
    if (!slot) {
        std::vector<int16_t> pcm = ToPcm(clip->samples(), clip->channels(), downmix);
        ALenum format = clip->channels() == 2 && !downmix ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alGenBuffers(1, &slot);
        alBufferData(slot, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->sampleRate());
    }
    return slot;
}

// Blend 0 pins the source to the listener's head and blend 1 puts it at its world position. In
// between, the offset seen from the listener is scaled: 10 units to the side at blend 0.5 becomes
// 5, which weakens both panning and distance fading. That offset depends on the listener, so
// Advance() has to place such voices again.
void OpenAlAudioDevice::Impl::Place(const Voice& v) {
    ALuint s = sources[v.slot];
    float blend = std::clamp(v.params.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
    } else if (blend >= 1) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        Vec3 p = ToAl(v.params.position);
        alSource3f(s, AL_POSITION, p.x, p.y, p.z);
    } else {
        // Relative sources live in the listener's own frame.
        Vec3 local = listenerRotation.Inverse() * (v.params.position - listenerPosition) * blend;
        Vec3 p = ToAl(local);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, p.x, p.y, p.z);
    }
}

void OpenAlAudioDevice::Impl::Apply(Voice& v, const VoiceParams& p, bool first) {
    ALuint s = sources[v.slot];
    v.params = p;
    // OpenAL rejects a negative gain and would keep the previous one.
    alSourcef(s, AL_GAIN, std::max(p.volume, 0.0f));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    Place(v);
    // OpenAL has no pitch 0; such a voice is held where it is until the pitch returns.
    bool hold = p.pitch <= 0;
    if (!hold) {
        alSourcef(s, AL_PITCH, p.pitch);
    }
    // Start() has not played the source yet, and it deals with a held pitch itself once it has.
    if (first) {
        return;
    }
    if (hold && !v.heldByPitch) {
        v.heldByPitch = true;
        // When the caller has already paused the voice only the flag changes, and the same test
        // below keeps it paused when the pitch returns.
        if (!v.pausedByCaller) {
            alSourcePause(s);
        }
    } else if (!hold && v.heldByPitch) {
        v.heldByPitch = false;
        if (!v.pausedByCaller) {
            alSourcePlay(s);
        }
    }
}

void OpenAlAudioDevice::Impl::Free(VoiceId id) {
    auto it = voices.find(id);
    if (it == voices.end()) {
        return;
    }
    ALuint s = sources[it->second.slot];
    alSourceStop(s);
    // Letting go of the buffer is what allows CollectBuffers() to delete it later; the source
    // itself stays in the pool.
    alSourcei(s, AL_BUFFER, 0);
    slotVoice[it->second.slot] = 0;
    voices.erase(it);
}

// Frees the least important voice if the newcomer may displace it; a larger priority number means
// less important.
bool OpenAlAudioDevice::Impl::Steal(int priority) {
    const Voice* victim = nullptr;
    VoiceId victimId = 0;
    for (const auto& [id, v] : voices) {
        if (!victim) {
            victim = &v;
            victimId = id;
            continue;
        }
        auto rank = [](const Voice& x) {
            // The highest rank is the victim: larger priority number first, then one-shots before
            // loops, then the oldest, as the negated order is greatest for the earliest start.
            // Among two one-shots and a loop all at 128, the one-shot started first goes.
            return std::tuple(x.params.priority, !x.params.loop, -static_cast<int64_t>(x.order));
        };
        if (rank(v) > rank(*victim)) {
            victim = &v;
            victimId = id;
        }
    }
    if (!victim) {
        return false;
    }
    // An equal priority may replace a one-shot but not a loop: a newcomer at 128 takes over a
    // one-shot at 128 or a loop at 200, and is refused by a loop at 128.
    bool lessImportant = victim->params.priority > priority ||
                         (victim->params.priority == priority && !victim->params.loop);
    if (!lessImportant) {
        return false;
    }
    Free(victimId);
    return true;
}

// Goes by the clip's lifetime, not by use: buffers of a living clip stay however long ago it last
// played.
void OpenAlAudioDevice::Impl::CollectBuffers() {
    std::erase_if(buffers, [](const auto& kv) {
        const Buffers& b = kv.second;
        // A clip no longer alive is played by no voice (voices keep theirs alive), and
        // sources let go of their buffer when they stop.
        if (!b.clip.expired()) {
            return false;
        }
        alDeleteBuffers(1, &b.asIs);
        if (b.mono) {
            alDeleteBuffers(1, &b.mono);
        }
        return true;
    });
}

OpenAlAudioDevice::OpenAlAudioDevice(OpenAlOptions options) : _impl(std::make_unique<Impl>()) {
    _impl->options = std::move(options);
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    _impl->Close();
}

std::string OpenAlAudioDevice::name() const {
    const OpenAlOptions& o = _impl->options;
    if (o.loopback) {
        return "OpenAL Soft (loopback)";
    }
    return o.deviceName.empty() ? "OpenAL Soft" : "OpenAL Soft (" + o.deviceName + ")";
}

// Does nothing when already open. On failure the device is left closed with the reason in `error`,
// which Close() does not clear.
bool OpenAlAudioDevice::Open() {
    Impl& d = *_impl;
    if (d.open()) {
        return true;
    }
    d.error.clear();
    d.lost = false;
    const OpenAlOptions& o = d.options;
    std::vector<ALCint> attributes;
    if (o.loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            d.error = "this OpenAL has no loopback devices";
            return false;
        }
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        d.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        d.device = openLoopback && d.renderSamples ? openLoopback(nullptr) : nullptr;
        // A loopback device has no output format of its own, so the context must be told one:
        // stereo floats at the requested rate. RenderLoopback() delivers exactly that.
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,           ALC_FREQUENCY,   o.loopbackSampleRate};
    } else {
        // Lives only to the end of this block, so stderr works again as soon as the device has
        // been probed.
        QuietStderr quiet(o.quietLibraries);
        d.device = alcOpenDevice(o.deviceName.empty() ? nullptr : o.deviceName.c_str());
    }
    if (!d.device) {
        d.error = o.deviceName.empty() ? "no audio output device"
                                       : "no audio output device named \"" + o.deviceName + "\"";
        return false;
    }
    if (alcIsExtensionPresent(d.device, "ALC_SOFT_HRTF")) {
        // Plain panning: head-related filtering surprises speaker users and tests alike.
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    }
    // OpenAL reads the attribute list up to a terminating 0.
    attributes.push_back(0);
    d.context = alcCreateContext(d.device, attributes.data());
    if (!d.context || !alcMakeContextCurrent(d.context)) {
        d.error = "the audio device refused a context";
        d.Close();
        return false;
    }
    d.canCheckConnection = alcIsExtensionPresent(d.device, "ALC_EXT_disconnect") == ALC_TRUE;
    // Gain is reference / (reference + rolloff * (distance - reference)): with reference 2 and
    // rolloff 1, a source 8 away plays at 2 / (2 + 6) = 0.25. Beyond the maximum distance it stops
    // fading rather than falling silent.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, 1);
    // As many sources as the device gives, up to the pool size asked for.
    for (int i = 0; i < std::max(o.maxVoices, 1); ++i) {
        ALuint s = 0;
        // Clears any older error, so the check below sees only what alGenSources reports.
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            // Running out is not a failure: the pool is simply smaller than asked for.
            break;
        }
        alSourcef(s, AL_REFERENCE_DISTANCE, o.referenceDistance);
        alSourcef(s, AL_MAX_DISTANCE, o.maxDistance);
        alSourcef(s, AL_ROLLOFF_FACTOR, o.rolloff);
        d.sources.push_back(s);
    }
    if (d.sources.empty()) {
        d.error = "the audio device gives no sources";
        d.Close();
        return false;
    }
    d.slotVoice.assign(d.sources.size(), 0);
    // Applies a listener pose that may have been set while no device was open.
    SetListener(d.listenerPosition, d.listenerRotation);
    Log::Info("[audio] playing on \"" + deviceName() + "\" with " +
              std::to_string(d.sources.size()) + " voices");
    return true;
}

bool OpenAlAudioDevice::isOpen() const {
    return _impl->open();
}
const std::string& OpenAlAudioDevice::openError() const {
    return _impl->error;
}

std::string OpenAlAudioDevice::deviceName() const {
    if (!_impl->device) {
        return {};
    }
    const ALCchar* n = alcGetString(_impl->device, ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

VoiceId OpenAlAudioDevice::Start(const std::shared_ptr<const AudioClip>& clip,
                                 const VoiceParams& params) {
    Impl& d = *_impl;
    VoiceId id = d.nextId++;
    // Without a device, an empty clip or a free source the voice simply never plays.
    if (!d.open() || d.lost || !clip || clip->frames() == 0) {
        return id;
    }
    d.MakeCurrent();
    auto free = std::find(d.slotVoice.begin(), d.slotVoice.end(), VoiceId{0});
    if (free == d.slotVoice.end()) {
        if (!d.Steal(params.priority)) {
            return id;
        }
        // Steal() has just freed a slot, so this second search finds one.
        free = std::find(d.slotVoice.begin(), d.slotVoice.end(), VoiceId{0});
    }
    size_t slot = static_cast<size_t>(free - d.slotVoice.begin());
    Impl::Voice& v = d.voices[id];
    v.slot = slot;
    v.clip = clip;
    v.order = d.order++;
    d.slotVoice[slot] = id;
    ALuint s = d.sources[slot];
    // Any blend above 0 asks for the one-channel buffer, since even a partly positioned voice has
    // to be panned.
    alSourcei(s, AL_BUFFER, static_cast<ALint>(d.BufferFor(clip, params.spatialBlend > 0)));
    alSourcef(s, AL_SEC_OFFSET, 0);
    d.Apply(v, params, true);
    alSourcePlay(s);
    // Played first and then paused, because pausing has no effect on a source that never started:
    // it would stay in its initial state, which IsPlaying() reports as not playing.
    if (params.pitch <= 0) {
        v.heldByPitch = true;
        alSourcePause(s);
    }
    return id;
}

void OpenAlAudioDevice::Update(VoiceId voice, const VoiceParams& params) {
    Impl& d = *_impl;
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) {
        return;
    }
    d.MakeCurrent();
    d.Apply(it->second, params, false);
}

void OpenAlAudioDevice::SetPaused(VoiceId voice, bool paused) {
    Impl& d = *_impl;
    auto it = d.voices.find(voice);
    // A repeated call must stop here: playing a source that is already playing would restart it
    // from the beginning.
    if (it == d.voices.end() || it->second.pausedByCaller == paused) {
        return;
    }
    d.MakeCurrent();
    Impl::Voice& v = it->second;
    v.pausedByCaller = paused;
    // The flag set above is enough; Apply() reads it when the pitch rises above 0.
    if (v.heldByPitch) {
        return;  // stays held either way
    }
    ALuint s = d.sources[v.slot];
    paused ? alSourcePause(s) : alSourcePlay(s);
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
    Impl& d = *_impl;
    if (d.voices.count(voice)) {
        d.MakeCurrent();
        d.Free(voice);
    }
}

// A paused or held voice still counts as playing. One that has run out gives false at once, even
// before Advance() frees its source.
bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
    const Impl& d = *_impl;
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) {
        return false;
    }
    d.MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(d.sources[it->second.slot], AL_SOURCE_STATE, &state);
    return state != AL_STOPPED && state != AL_INITIAL;
}

// The position inside the clip, so it begins again with each loop; a voice already freed reads 0.
float OpenAlAudioDevice::PlaybackTime(VoiceId voice) const {
    const Impl& d = *_impl;
    auto it = d.voices.find(voice);
    if (it == d.voices.end()) {
        return 0;
    }
    d.MakeCurrent();
    ALfloat seconds = 0;
    alGetSourcef(d.sources[it->second.slot], AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioDevice::SetListener(Vec3 position, Quat rotation) {
    Impl& d = *_impl;
    // Remembered even while closed, for Open() to apply and for Place() to compute partly blended
    // positions.
    d.listenerPosition = position;
    d.listenerRotation = rotation;
    if (!d.open()) {
        return;
    }
    d.MakeCurrent();
    Vec3 p = ToAl(position);
    Vec3 at = ToAl(rotation * Vec3::Forward());
    Vec3 up = ToAl(rotation * Vec3::Up());
    // OpenAL expects the forward vector first and the up vector after it.
    const ALfloat orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

// The elapsed time is unused, as OpenAL keeps its own clock.
void OpenAlAudioDevice::Advance(float) {
    Impl& d = *_impl;
    if (!d.open()) {
        return;
    }
    d.MakeCurrent();
    if (d.canCheckConnection && !d.lost) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(d.device, ALC_CONNECTED, 1, &connected);
        if (connected == ALC_FALSE) {
            d.lost = true;
            Log::Warning("[audio] the audio device was disconnected; playing silently");
        }
    }
    // Collected first and freed afterwards, because Free() erases from the map this loop walks.
    std::vector<VoiceId> ended;
    for (auto& [id, v] : d.voices) {
        ALint state = AL_STOPPED;
        alGetSourcei(d.sources[v.slot], AL_SOURCE_STATE, &state);
        // Paused voices are not stopped and so keep their source; a lost device ends them all,
        // loops included.
        if (state == AL_STOPPED || d.lost) {
            ended.push_back(id);
        } else if (v.params.spatialBlend > 0 && v.params.spatialBlend < 1) {
            d.Place(v);  // the listener may have moved
        }
    }
    for (VoiceId id : ended) {
        d.Free(id);
    }
    // The sweep visits every cached clip, so it runs once in 120 calls, about every two seconds at
    // 60 calls a second.
    if (++d.advances % 120 == 0) {
        d.CollectBuffers();
    }
}

// Needs room for two floats per frame, so 480 frames fill 960 values. When it returns false the
// buffer is left untouched.
bool OpenAlAudioDevice::RenderLoopback(float* interleaved, int frames) {
    Impl& d = *_impl;
    if (!d.open() || !d.renderSamples || frames <= 0) {
        return false;
    }
    d.renderSamples(d.device, interleaved, frames);
    return true;
}

// Includes paused voices, and finished ones until the next Advance().
size_t OpenAlAudioDevice::voiceCount() const {
    return _impl->voices.size();
}
size_t OpenAlAudioDevice::sourceCount() const {
    return _impl->sources.size();
}
// Counts clips rather than OpenAL buffers: a stereo clip held both as it is and mixed down counts
// once.
size_t OpenAlAudioDevice::bufferCount() const {
    return _impl->buffers.size();
}

}  // namespace furrow
