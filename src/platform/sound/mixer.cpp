#include "platform/sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "platform/sound/sfx.h"
#include "platform/sound/song.h"

namespace wp {

namespace {

constexpr int kFrame = Mixer::kSamplesPerFrame;
constexpr int kDeclick = 96;  // samples of fade-in for a voice whose sound starts abruptly
// Limit on voices kept between frames after they stop counting as playing.
constexpr std::size_t kMaxGhosts = 32;

// Copying the bytes is the defined way to see a float's bits; a pointer cast would break the
// aliasing rules.
inline std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
inline float floatOf(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Soft knee: unity below the knee, then bending smoothly towards a ceiling below full scale. The
// selects are done on the bits so that the compiler can run it four samples at a time.
inline float soften(float x) {
    // For x = 0.5 over is 0 and x passes unchanged. For x = 1, over is 0.3 and the result is 0.7 +
    // 0.285 * 0.3 / 0.585, about 0.846.
    constexpr float knee = 0.7f, ceiling = 0.985f, span = ceiling - knee;
    const std::uint32_t xb = bitsOf(x);
    const float a = floatOf(xb & 0x7fffffffu);
    const std::uint32_t db = bitsOf(a - knee);
    // The shift spreads the sign bit, giving all ones for a negative number, and the complement
    // then clears it to 0.
    const float over = floatOf(db & ~std::uint32_t(std::int32_t(db) >> 31));  // max(a - knee, 0)
    const float y = a - over + span * over / (span + over);
    return floatOf(bitsOf(y) | (xb & 0x80000000u));
}

// dst[i] += src[i] * (g + dg * i), in blocks of eight that the compiler vectorizes.
inline void addRamped(float* __restrict dst, const float* __restrict src, int n, float g, float dg) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // The gain comes from the index instead of a running sum, so rounding does not build up
        // along the frame.
        const float gi = g + dg * float(i);
        for (int j = 0; j < 8; ++j) dst[i + j] += src[i + j] * (gi + dg * float(j));
    }
    for (; i < n; ++i) dst[i] += src[i] * (g + dg * float(i));
}

// dst[i] += src[i] * g: the usual case, a cue whose gain holds still.
inline void addScaled(float* __restrict dst, const float* __restrict src, int n, float g) {
    int i = 0;
    for (; i + 8 <= n; i += 8)
        for (int j = 0; j < 8; ++j) dst[i + j] += src[i + j] * g;
    for (; i < n; ++i) dst[i] += src[i] * g;
}

// Adds k whole frames, each with its own steady gain; four at a time the bus is read and written
// once for four voices.
void addFrames(float* __restrict dst, const float* const* src, const float* g, std::size_t k) {
    // Each source must hold kFrame samples. With k = 6, the first loop takes four voices and the
    // second the other two.
    std::size_t v = 0;
    for (; v + 4 <= k; v += 4) {
        const float* __restrict a = src[v];
        const float* __restrict b = src[v + 1];
        const float* __restrict c = src[v + 2];
        const float* __restrict d = src[v + 3];
        const float ga = g[v], gb = g[v + 1], gc = g[v + 2], gd = g[v + 3];
        for (int i = 0; i < kFrame; ++i) dst[i] += a[i] * ga + b[i] * gb + c[i] * gc + d[i] * gd;
    }
    for (; v < k; ++v) {
        const float* __restrict a = src[v];
        const float ga = g[v];
        for (int i = 0; i < kFrame; ++i) dst[i] += a[i] * ga;
    }
}

// One output channel: the effects (mono) and its song channel, through master gain and limiter.
void finishChannel(float* __restrict ch, const float* __restrict mono, float m0, float dm) {
    // ch is read and overwritten in place, so a channel may be finished only once a frame; mono is
    // left intact for the other side.
    for (int i = 0; i < kFrame; ++i) ch[i] = soften((mono[i] + ch[i]) * (m0 + dm * float(i)));
}

void interleave(float* __restrict out, const float* __restrict l, const float* __restrict r) {
    for (int i = 0; i < kFrame; ++i) {
        out[2 * i] = l[i];
        out[2 * i + 1] = r[i];
    }
}

// What a snapshot keeps of a cue: its gain, fading or not.
struct CueGain {
    // step is the change per sample and fadeLeft counts samples; fadeLeft at 0 means that no fade
    // is running.
    double value = 1, target = 1, step = 0;
    long fadeLeft = 0;
    float audible = 1;  // the gain the last mixed frame ended on
};

// What a snapshot keeps of the mixer besides its cues' gains and its voices.
struct MixerCounters {
    // Names played since the last advanceFrame(), which clears them at its end.
    std::vector<std::string> started;
    // The number given to the latest voice; a lower one means an older voice.
    std::uint64_t serial = 0;
    double master = 1;
    float masterAudible = 1;
    bool songHeard = false;         // a song was mixed into left and right this frame
    std::uint64_t gainChanges = 0;  // setGain calls that changed something
};

}  // namespace

struct Mixer::Impl : MixerCounters {
    // Playing lasts up to the nominal length. PendingTail ended exactly on a frame's edge and
    // waits for the next frame to decide; Tail rings on past the nominal length; Fading falls to
    // silence within one frame; Done is erased at the end of advanceFrame().
    enum class State { Playing, PendingTail, Tail, Fading, Done };

    struct Cue : CueGain {
        std::string name;
        bool song = false;
        int index = 0;  // into sfx or songs
        // Length in samples without what rings on afterwards.
        long nominal = 0;
        bool loopDesign = false;  // an effect made as a seamless loop
        // Indices of the cues whose ending this one can pick up without a break.
        std::vector<int> follows;
        // Filled by sfxRender() on first need, from const methods too; startsHot means nothing
        // until then.
        mutable std::shared_ptr<const synth::SfxRender> render;
        mutable bool startsHot = false;
    };

    struct Voice {
        int cue = 0;
        bool loop = false;
        int priority = 10;
        std::uint64_t serial = 0;
        // Samples since the cue's start, kept by the mixer even while no sound is made.
        long pos = 0;
        State state = State::Playing;
        // True until advanceFrame() has run the voice once.
        bool fresh = true;
        // Samples of fade-in still to go; -1 marks a voice that continues another, until
        // advanceFrame() turns it back to 0.
        int fadeIn = 0;
        // Stays null until a song voice is first heard. It also makes Voice movable but not
        // copyable.
        std::unique_ptr<synth::SongStream> stream;
    };

    std::vector<synth::SfxCue> sfx;
    std::vector<synth::Song> songs;
    std::vector<Cue> cues;
    std::map<std::string, int> byName;
    std::vector<Voice> voices;  // in start order
    std::vector<float> mono, left, right, scratch, startGain;
    // The pointers lead into the cached renders; runSfx() collects them and advanceFrame() mixes
    // and clears them.
    std::vector<const float*> wholeSrc;  // this frame's steady whole-frame effect voices
    std::vector<float> wholeGain;

    int find(const std::string& name) const {
        auto it = byName.find(name);
        if (it == byName.end()) throw std::runtime_error("unknown sound cue '" + name + "'");
        return it->second;
    }

    // c must be an effect, since its index is used on sfx. The render is made once and kept, so
    // the sample pointers taken from it stay good.
    const synth::SfxRender& sfxRender(int c) const {
        const Cue& cue = cues[std::size_t(c)];
        if (!cue.render) {
            cue.render = std::make_shared<synth::SfxRender>(synth::renderSfx(sfx[std::size_t(cue.index)]));
            cue.startsHot = !cue.render->samples.empty() && std::fabs(cue.render->samples[0]) > 1e-3f;
        }
        return *cue.render;
    }

    // Tails and fading voices do not count towards kMaxVoices.
    std::size_t playingCount() const {
        return std::size_t(std::count_if(voices.begin(), voices.end(),
                                         [](const Voice& v) { return v.state == State::Playing; }));
    }

    void advanceGains() {
        for (Cue& c : cues) {
            if (c.fadeLeft <= 0) continue;
            long n = std::min<long>(kFrame, c.fadeLeft);
            c.value += c.step * double(n);
            c.fadeLeft -= n;
            // Landing on the target itself removes the rounding error gathered over the steps.
            if (c.fadeLeft == 0) c.value = c.target;
        }
    }

    // A voice that ended exactly at the last frame's end is either picked up seamlessly by a voice
    // started since (a cue that follows it, or the same loop again), or dies away through its tail.
    void settlePendingTails() {
        for (Voice& v : voices) {
            if (v.state != State::PendingTail) continue;
            bool continued = false;
            for (Voice& w : voices) {
                // Only a voice started since the last frame can take over.
                if (!w.fresh || w.state != State::Playing) continue;
                const Cue& wc = cues[std::size_t(w.cue)];
                bool follows = (w.cue == v.cue && wc.loopDesign) ||
                               std::find(wc.follows.begin(), wc.follows.end(), v.cue) != wc.follows.end();
                // A voice already marked -1 has taken over one ending, so a single start cannot
                // swallow two.
                if (follows && w.fadeIn >= 0) {
                    w.fadeIn = -1;  // continues: no fade-in
                    continued = true;
                    break;
                }
            }
            v.state = continued ? State::Done : State::Tail;
        }
    }

    void runSfx(Voice& v, float* dst, float g0, float g1) {
        const Cue& c = cues[std::size_t(v.cue)];
        if (!dst) {
            // Unheard: only the clock matters; tails are not reported and are dropped.
            if (v.state != State::Playing) {
                v.state = State::Done;
                return;
            }
            v.pos += kFrame;
            if (v.loop) {
                v.pos %= c.nominal;
            } else if (v.pos >= c.nominal) {
                v.state = State::Done;
            }
            return;
        }
        const synth::SfxRender& r = sfxRender(v.cue);
        const long size = long(r.samples.size());
        const float dg = (g1 - g0) / kFrame;
        const bool fading = v.state == State::Fading;
        int i = 0;
        while (i < kFrame) {
            long limit = v.state == State::Playing ? c.nominal : size;
            if (v.pos >= limit) {
                if (v.state == State::Playing && v.loop) {
                    v.pos = 0;
                    continue;
                }
                if (v.state == State::Playing && size > c.nominal) {
                    v.state = State::Tail;
                    continue;
                }
                v.state = State::Done;
                break;
            }
            int n = int(std::min<long>(kFrame - i, limit - v.pos));
            const float* src = r.samples.data() + v.pos;
            if (fading || v.fadeIn > 0) {
                for (int j = 0; j < n; ++j) {
                    float g = g0 + dg * float(i + j);
                    if (fading) g *= 1.0f - float(i + j) / kFrame;
                    if (v.fadeIn > 0) g *= 1.0f - float(v.fadeIn--) / kDeclick;
                    dst[i + j] += src[j] * g;
                }
            } else if (dg == 0) {
                if (g0 != 0 && n == kFrame) {
                    wholeSrc.push_back(src);
                    wholeGain.push_back(g0);
                } else if (g0 != 0) {
                    addScaled(dst + i, src, n, g0);
                }
            } else {
                addRamped(dst + i, src, n, g0 + dg * float(i), dg);
            }
            v.pos += n;
            i += n;
        }
        if (fading) {
            v.state = State::Done;
        } else if (v.state == State::Playing && v.pos >= c.nominal) {
            if (v.loop)
                v.pos = 0;
            else
                v.state = size > c.nominal ? State::PendingTail : State::Done;
        }
    }

    void runSong(Voice& v, bool heard, float g0, float g1) {
        const Cue& c = cues[std::size_t(v.cue)];
        const synth::Song& s = songs[std::size_t(c.index)];
        if (!heard) {
            if (v.state != State::Playing) {
                v.state = State::Done;
                return;
            }
            v.pos += kFrame;
            if (v.pos >= s.length) {
                if (v.loop)
                    v.pos %= s.length;
                else
                    v.state = State::Done;
            }
            return;
        }
        if (!v.stream) {
            v.stream = std::make_unique<synth::SongStream>(s);
            v.stream->seek(v.pos);
        } else {
            long sp = v.stream->position();
            if (v.loop && sp == s.length) sp = 0;
            if (sp != v.pos) v.stream->seek(v.pos);
        }
        songHeard = true;
        scratch.assign(2 * kFrame, 0.0f);
        v.stream->render(scratch.data(), kFrame, v.loop && v.state == State::Playing);
        const bool fading = v.state == State::Fading;
        const float dg = (g1 - g0) / kFrame;
        float* __restrict l = left.data();
        float* __restrict r = right.data();
        const float* __restrict st = scratch.data();
        for (int i = 0; i < kFrame; ++i) {
            float g = (g0 + dg * float(i)) * (fading ? 1.0f - float(i) / kFrame : 1.0f);
            l[i] += st[2 * i] * g;
            r[i] += st[2 * i + 1] * g;
        }
        v.pos += kFrame;
        if (fading) {
            v.state = State::Done;
        } else if (v.state == State::Playing && v.pos >= s.length) {
            if (v.loop)
                v.pos -= s.length;
            else
                v.state = State::Tail;
        } else if (v.state == State::Tail && v.pos >= s.length + s.tail) {
            v.state = State::Done;
        }
    }
};

Mixer::Mixer(std::string assetsDir) : impl_(std::make_unique<Impl>()) {
    namespace fs = std::filesystem;
    Impl& m = *impl_;
    const fs::path dir = fs::path(assetsDir) / "sounds";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw std::runtime_error("sound folder " + dir.string() + " is missing");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && (e.path().extension() == ".sfx" || e.path().extension() == ".song"))
            files.push_back(e.path());
    if (ec) throw std::runtime_error("cannot list sound folder " + dir.string());
    std::sort(files.begin(), files.end());
    synth::SfxParser parser;
    for (const fs::path& p : files) {
        if (p.extension() == ".sfx")
            parser.addFile(p.string());
        else
            m.songs.push_back(synth::parseSong(p.string(), p.stem().string()));
    }
    m.sfx = parser.finish();
    auto add = [&](const std::string& name, bool song, int index, long nominal, const std::string& file) {
        if (!m.byName.emplace(name, int(m.cues.size())).second)
            throw std::runtime_error(file + ": sound cue '" + name + "' is defined twice");
        Impl::Cue c;
        c.name = name;
        c.song = song;
        c.index = index;
        c.nominal = nominal;
        m.cues.push_back(std::move(c));
    };
    for (std::size_t i = 0; i < m.sfx.size(); ++i)
        add(m.sfx[i].name, false, int(i), m.sfx[i].nominalSamples(), m.sfx[i].file);
    for (std::size_t i = 0; i < m.songs.size(); ++i)
        add(m.songs[i].name, true, int(i), m.songs[i].length, m.songs[i].file);
    for (Impl::Cue& c : m.cues) {
        if (c.song) continue;
        const synth::SfxCue& s = m.sfx[std::size_t(c.index)];
        c.loopDesign = s.loop > 0;
        for (const std::string& f : s.follows) {
            auto it = m.byName.find(f);
            if (it == m.byName.end())
                throw std::runtime_error(s.file + ": cue '" + s.name + "' follows unknown cue '" + f + "'");
            c.follows.push_back(it->second);
        }
    }
    m.mono.assign(kFrame, 0.0f);
    m.left.assign(kFrame, 0.0f);
    m.right.assign(kFrame, 0.0f);
}

Mixer::~Mixer() = default;
Mixer::Mixer(Mixer&&) noexcept = default;
Mixer& Mixer::operator=(Mixer&&) noexcept = default;

bool Mixer::has(const std::string& cue) const { return impl_->byName.count(cue) > 0; }

void Mixer::require(const std::vector<std::string>& cues) const {
    for (const std::string& c : cues)
        if (!has(c)) throw std::runtime_error("missing sound cue: " + c);
}

// Sorted by name, as the map keeps them.
std::vector<std::string> Mixer::cueNames() const {
    std::vector<std::string> out;
    for (const auto& [name, i] : impl_->byName) out.push_back(name);
    return out;
}

int Mixer::cueIndex(const std::string& cue) const { return impl_->find(cue); }

void Mixer::play(const std::string& cue, bool loop, int priority) { play(impl_->find(cue), loop, priority); }

// An index out of range throws from at().
void Mixer::play(int c, bool loop, int priority) {
    Impl& m = *impl_;
    const std::string& cue = m.cues.at(std::size_t(c)).name;
    if (m.playingCount() >= std::size_t(kMaxVoices)) {
        Impl::Voice* victim = nullptr;
        // The victim has the lowest priority and, among equals, is the oldest. With priorities 5,
        // 5 and 10, a new 5 displaces the older 5, while a new 4 is turned away.
        for (Impl::Voice& v : m.voices) {
            if (v.state != Impl::State::Playing) continue;
            if (!victim || v.priority < victim->priority ||
                (v.priority == victim->priority && v.serial < victim->serial))
                victim = &v;
        }
        // NOLINTNEXTLINE(clang-analyzer-core.NullDereference): playingCount() counted a playing voice
        if (priority < victim->priority) return;
        // Fading instead of erasing avoids a click, and the voice stops counting as playing at
        // once.
        victim->state = Impl::State::Fading;
    }
    Impl::Voice v;
    v.cue = c;
    v.loop = loop;
    v.priority = priority;
    v.serial = ++m.serial;
    m.voices.push_back(std::move(v));
    m.started.push_back(cue);
}

void Mixer::stop(const std::string& cue) { stop(impl_->find(cue)); }

void Mixer::stop(int c) {
    Impl& m = *impl_;
    // Tails are faded too, so nothing of the cue is left after the next frame.
    for (Impl::Voice& v : m.voices)
        if (v.cue == c && v.state != Impl::State::Done) v.state = Impl::State::Fading;
}

bool Mixer::isPlaying(const std::string& cue) const { return isPlaying(impl_->find(cue)); }

// False as soon as a voice is stopped or reaches its tail, even if it can still be heard.
bool Mixer::isPlaying(int c) const {
    const Impl& m = *impl_;
    for (const Impl::Voice& v : m.voices)
        if (v.cue == c && v.state == Impl::State::Playing) return true;
    return false;
}

void Mixer::setGain(const std::string& cue, double gain, int ms) { setGain(impl_->find(cue), gain, ms); }

void Mixer::setGain(int cue, double gain, int ms) {
    Impl::Cue& c = impl_->cues.at(std::size_t(cue));
    // Negative and non-finite gains become 0; there is no upper limit here.
    gain = std::isfinite(gain) ? std::max(0.0, gain) : 0.0;
    long samples = ms > 0 ? long(ms) * (kRate / 1000) : 0;
    if (samples == 0) {
        if (c.fadeLeft == 0 && c.value == gain && c.target == gain) return;
        // Voices already running still ramp to this over the next frame, because they start from
        // the cue's audible gain.
        c.value = c.target = gain;
        c.fadeLeft = 0;
        ++impl_->gainChanges;
        return;
    }
    // A call repeated each frame must not restart its own fade, or it would never finish. With 160
    // samples left, asking again for 480 changes nothing, but asking for 80 shortens the fade.
    if (c.fadeLeft > 0 ? (c.target == gain && c.fadeLeft <= samples) : c.value == gain) return;
    c.target = gain;
    c.fadeLeft = samples;
    // Starting from the present value lets a new fade replace a running one without a jump.
    c.step = (gain - c.value) / double(samples);
    ++impl_->gainChanges;
}

std::uint64_t Mixer::gainChanges() const { return impl_->gainChanges; }

// Holds no cue definitions, so it fits a mixer that loaded the same cues in the same order.
struct Mixer::Snapshot {
    std::vector<CueGain> gains;
    std::vector<Impl::Voice> voices;
    MixerCounters counters;

    // Written out field by field because the stream cannot be copied by assignment; a new field of
    // Voice has to be added here as well.
    static void copyVoices(const std::vector<Impl::Voice>& from, std::vector<Impl::Voice>& to) {
        to.clear();
        to.reserve(from.size());
        for (const Impl::Voice& v : from) {
            Impl::Voice& c = to.emplace_back();
            c.cue = v.cue;
            c.loop = v.loop;
            c.priority = v.priority;
            c.serial = v.serial;
            c.pos = v.pos;
            c.state = v.state;
            c.fresh = v.fresh;
            c.fadeIn = v.fadeIn;
            if (v.stream) c.stream = std::make_unique<synth::SongStream>(*v.stream);
        }
    }
};

std::shared_ptr<const Mixer::Snapshot> Mixer::snapshot() const {
    const Impl& m = *impl_;
    auto s = std::make_shared<Snapshot>();
    s->gains.reserve(m.cues.size());
    for (const Impl::Cue& c : m.cues) s->gains.push_back(c);
    Snapshot::copyVoices(m.voices, s->voices);
    s->counters = static_cast<const MixerCounters&>(m);
    return s;
}

void Mixer::restore(const Snapshot& s) {
    Impl& m = *impl_;
    for (std::size_t i = 0; i < m.cues.size() && i < s.gains.size(); ++i)
        static_cast<CueGain&>(m.cues[i]) = s.gains[i];
    Snapshot::copyVoices(s.voices, m.voices);
    // This also puts back the master volume, the serial and the count of gain changes.
    static_cast<MixerCounters&>(m) = s.counters;
}

// The value at this point of a fade, not its target.
double Mixer::gain(const std::string& cue) const { return impl_->cues[std::size_t(impl_->find(cue))].value; }

// Finiteness is tested first because clamp would let NaN through.
void Mixer::setMasterVolume(double v) { impl_->master = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

void Mixer::advanceFrame(float* out) {
    Impl& m = *impl_;
    m.settlePendingTails();
    // Gains ramp across the frame from where the last frame ended to where this one ends; a voice's
    // first frame starts at the gain its cue has now.
    // Only a fresh voice reads it.
    std::vector<float>& startGain = m.startGain;
    startGain.resize(m.cues.size());
    for (const Impl::Voice& v : m.voices)
        if (v.fresh && v.state != Impl::State::Done)
            startGain[std::size_t(v.cue)] = float(m.cues[std::size_t(v.cue)].value);
    m.advanceGains();
    m.songHeard = false;
    if (out) {
        std::fill(m.mono.begin(), m.mono.end(), 0.0f);
        std::fill(m.left.begin(), m.left.end(), 0.0f);
        std::fill(m.right.begin(), m.right.end(), 0.0f);
    }
    for (Impl::Voice& v : m.voices) {
        if (v.state == Impl::State::Done) continue;
        Impl::Cue& c = m.cues[std::size_t(v.cue)];
        float g0 = v.fresh ? startGain[std::size_t(v.cue)] : c.audible;
        float g1 = float(c.value);
        if (c.song) {
            m.runSong(v, out != nullptr, g0, g1);
        } else {
            if (v.fresh && out && v.fadeIn == 0) {
                m.sfxRender(v.cue);
                if (c.startsHot) v.fadeIn = kDeclick;
            }
            if (v.fadeIn < 0) v.fadeIn = 0;
            m.runSfx(v, out ? m.mono.data() : nullptr, g0, g1);
        }
        v.fresh = false;
    }
    if (out) addFrames(m.mono.data(), m.wholeSrc.data(), m.wholeGain.data(), m.wholeSrc.size());
    m.wholeSrc.clear();
    m.wholeGain.clear();
    for (Impl::Cue& c : m.cues) c.audible = float(c.value);
    m.voices.erase(std::remove_if(m.voices.begin(), m.voices.end(),
                                  [](const Impl::Voice& v) { return v.state == Impl::State::Done; }),
                   m.voices.end());
    std::size_t ghosts = m.voices.size() - m.playingCount();
    for (auto it = m.voices.begin(); ghosts > kMaxGhosts && it != m.voices.end();) {
        if (it->state != Impl::State::Playing && it->state != Impl::State::PendingTail) {
            it = m.voices.erase(it);
            --ghosts;
        } else {
            ++it;
        }
    }
    m.started.clear();
    if (!out) {
        m.masterAudible = float(m.master);
        return;
    }
    const float m0 = m.masterAudible, dm = (float(m.master) - m0) / kFrame;
    finishChannel(m.left.data(), m.mono.data(), m0, dm);
    if (m.songHeard) {
        finishChannel(m.right.data(), m.mono.data(), m0, dm);
        interleave(out, m.left.data(), m.right.data());
    } else {
        interleave(out, m.left.data(), m.left.data());  // effects alone are the same on both sides
    }
    m.masterAudible = float(m.master);
}

std::vector<VoiceInfo> Mixer::playing() const {
    std::vector<VoiceInfo> out;
    for (const Impl::Voice& v : impl_->voices)
        if (v.state == Impl::State::Playing)
            out.push_back(
                {impl_->cues[std::size_t(v.cue)].name, impl_->cues[std::size_t(v.cue)].value, v.loop});
    return out;
}

std::vector<std::string> Mixer::startedThisFrame() const { return impl_->started; }

// Works apart from the voices: no cue gain, master volume or limiter is applied.
std::vector<float> Mixer::renderCue(const std::string& cue) const {
    const Impl& m = *impl_;
    const Impl::Cue& c = m.cues[std::size_t(m.find(cue))];
    std::vector<float> out;
    if (c.song) {
        // A song made to be played once ends with what rings on after it; a loop has that laid
        // over its start instead, as it sounds when repeated.
        const synth::Song& s = m.songs[std::size_t(c.index)];
        synth::SongStream stream(s);
        std::vector<float> all(std::size_t(2 * (s.length + s.tail)), 0.0f);
        stream.render(all.data(), int(s.length + s.tail), false);
        if (s.once) return all;
        out.assign(all.begin(), all.begin() + 2 * s.length);
        // The size is even, so the remainder keeps left and right apart: with 2000 values, 2001
        // lands on 1. A tail longer than the song wraps more than once.
        for (std::size_t i = std::size_t(2 * s.length); i < all.size(); ++i) out[i % out.size()] += all[i];
        return out;
    }
    const synth::SfxRender& r = m.sfxRender(m.find(cue));
    // A seamless loop is cut at its nominal length; other effects keep their tail.
    std::size_t n = c.loopDesign ? std::size_t(c.nominal) : r.samples.size();
    out.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) out[2 * i] = out[2 * i + 1] = r.samples[i];
    return out;
}

long Mixer::lengthSamples(const std::string& cue) const {
    return impl_->cues[std::size_t(impl_->find(cue))].nominal;
}

bool Mixer::isSong(const std::string& cue) const { return impl_->cues[std::size_t(impl_->find(cue))].song; }

}  // namespace wp
