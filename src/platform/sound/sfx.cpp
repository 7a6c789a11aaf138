#include "platform/sound/sfx.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/fmath.h"
#include "platform/sound/instrument_keys.h"

namespace wp::synth {

namespace {

// Cue-level randomness (repeat jitter and spread) is part of the sound's data, fixed by its seed.
struct SplitMix {
    std::uint64_t s;
    explicit SplitMix(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    double uniform() {  // [-1, 1)
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The shift leaves 53 bits, so the quotient by 2^52 lies in [0, 2) and the result in [-1,
        // 1).
        return double(z >> 11) / double(1ull << 52) - 1.0;
    }
};

// Negative times become 0, so a length or position derived from one cannot reach back before the
// buffer.
long samplesOf(double seconds) { return std::max(0L, std::lround(seconds * kRate)); }

double echoTail(const SfxCue& c) {
    if (c.echoDelay <= 0 || c.echoMix <= 0) return 0;
    double repeats = c.echoFeedback > 0.01 ? std::ceil(fm::log(0.001) / fm::log(c.echoFeedback)) : 1;
    return c.echoDelay * std::min(repeats + 1, 40.0);
}

// Each note has its own copy of the instrument because the FM ratio may be adjusted per note in a
// loop. The pointer note.inst is not set until renderSfx does it.
struct PlacedNote {
    Note note;
    Instrument inst;
    long start;
};

// Where the loop length holds a whole number of cycles of f.
double snapToLoop(double f, double loop) {
    if (loop <= 0 || f <= 0) return f;
    // With a loop of 0.5 s, 440.6 Hz makes 220.3 cycles, rounded to 220, which gives 440 Hz. The
    // minimum of one cycle keeps a very slow rate from rounding to zero.
    return std::max(1.0, std::round(f * loop)) / loop;
}

std::vector<PlacedNote> placeNotes(const SfxCue& c) {
    std::vector<PlacedNote> out;
    const double speed = c.speed;
    const double pitchMul = fm::exp2(c.pitch / 12);
    for (std::size_t li = 0; li < c.layers.size(); ++li) {
        const SfxLayer& L = c.layers[li];
        Instrument in = L.inst;
        in.attack /= speed;
        in.decay /= speed;
        in.release /= speed;
        in.glide /= speed;
        in.vibratoDelay /= speed;
        in.vibratoRate *= speed;
        in.tremoloRate *= speed;
        in.fmDecay /= speed;
        in.cutoff *= pitchMul;
        if (in.cutoffEnd > 0) in.cutoffEnd *= pitchMul;
        if (c.loop > 0) {
            in.vibratoRate = in.vibratoRate > 0 ? snapToLoop(in.vibratoRate, c.loop) : 0;
            in.tremoloRate = in.tremoloRate > 0 ? snapToLoop(in.tremoloRate, c.loop) : 0;
        }
        SplitMix rnd(std::uint64_t(c.seed) * 1000003u + li * 7919u + L.inst.seed);
        std::vector<double> notes = L.notes.empty() ? std::vector<double>{in.freq} : L.notes;
        for (int r = 0; r < L.repeat; ++r) {
            double base = L.at + r * L.every + L.jitter * rnd.uniform();
            double shift = fm::exp2(L.spread * rnd.uniform() / 12);
            for (std::size_t k = 0; k < notes.size(); ++k) {
                PlacedNote p;
                p.inst = in;
                double t = std::max(0.0, (base + k * L.step) / speed);
                p.start = samplesOf(t);
                p.note.freq = notes[k] * pitchMul * shift;
                if (c.loop > 0) {
                    if (in.fmIndex > 0)
                        p.inst.fmRatio =
                            snapToLoop(p.note.freq * in.fmRatio, c.loop) / snapToLoop(p.note.freq, c.loop);
                    p.note.freq = snapToLoop(p.note.freq, c.loop);
                }
                p.note.gate = L.gateLoop ? c.loop : L.gate / speed;
                p.note.vel = 1;
                p.note.seed =
                    std::uint32_t(L.inst.seed * 2654435761u + c.seed * 40503u + li * 977u + r * 131u + k);
                if (c.loop > 0) p.note.noisePeriod = samplesOf(c.loop);
                p.note.absStart = p.start;
                out.push_back(p);
            }
        }
    }
    return out;
}

// The latest end of gate plus release over all notes, followed by the echo's tail. It lays out the
// notes anew on each call.
long renderedEnd(const SfxCue& c) {
    long end = 0;
    for (const PlacedNote& p : placeNotes(c))
        end = std::max(end, p.start + samplesOf(p.note.gate) + samplesOf(p.inst.release));
    return end + samplesOf(echoTail(c));
}

}  // namespace

// A loop length wins over an explicit length, and without either the cue plays until its last
// sound has ended.
long SfxCue::nominalSamples() const {
    if (loop > 0) return samplesOf(loop);
    if (length > 0) return samplesOf(length);
    return std::max(1L, renderedEnd(*this));
}

// A length of 2 s over 1.5 s of sound leaves silence at the end; a length of 1 s leaves a tail of
// 0.5 s.
long SfxCue::bufferSamples() const { return std::max(nominalSamples(), renderedEnd(*this)); }

void SfxParser::addFile(const std::string& path) {
    // Shared by the sources read from it, since resolve still needs the file to report errors
    // after this call has returned.
    auto file = std::make_shared<TextFile>(path);
    Source* cur = nullptr;
    bool inLayer = false;
    for (const TextLine& l : file->lines()) {
        if (l.words[0] == "cue") {
            if (l.words.size() != 2 && !(l.words.size() == 4 && l.words[2] == "like"))
                file->fail(l, "expected 'cue NAME' or 'cue NAME like OTHER'");
            Source s;
            s.name = l.words[1];
            if (l.words.size() == 4) s.like = l.words[3];
            s.file = file;
            s.header = l;
            sources_.push_back(std::move(s));
            // Taken again after each push_back, which may move the elements.
            cur = &sources_.back();
            inLayer = false;
        } else if (!cur) {
            file->fail(l, "expected 'cue NAME' first");
        } else if (l.words[0] == "layer") {
            file->expectWords(l, 0, 0);
            cur->layers.emplace_back();
            inLayer = true;
        } else if (inLayer) {
            // Once a layer has begun, lines belong to layers until the next cue, so a cue's own
            // keys must come before its first layer.
            cur->layers.back().push_back(l);
        } else {
            cur->cueLines.push_back(l);
        }
    }
}

std::vector<SfxCue> SfxParser::finish() {
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        const Source& s = sources_[i];
        // Checked before resolving, because 'like' looks cues up by name alone.
        if (!seen.emplace(s.name, i).second) s.file->fail(s.header, "cue '" + s.name + "' is defined twice");
    }
    std::vector<SfxCue> out(sources_.size());
    std::vector<int> state(sources_.size(), 0);  // 0 not started, 1 in progress, 2 done
    for (std::size_t i = 0; i < sources_.size(); ++i) resolve(i, state, out);
    return out;
}

const SfxCue& SfxParser::resolve(std::size_t i, std::vector<int>& state, std::vector<SfxCue>& out) {
    const Source& s = sources_[i];
    const TextFile& f = *s.file;
    if (state[i] == 2) return out[i];
    if (state[i] == 1) f.fail(s.header, "cue '" + s.name + "' is like itself through a loop of 'like'");
    state[i] = 1;
    SfxCue c;
    if (!s.like.empty()) {
        std::size_t base = sources_.size();
        for (std::size_t j = 0; j < sources_.size(); ++j)
            if (sources_[j].name == s.like) base = j;
        if (base == sources_.size()) f.fail(s.header, "cue '" + s.like + "' (after 'like') is not defined");
        c = resolve(base, state, out);
    }
    c.name = s.name;
    c.file = f.path();
    for (const TextLine& l : s.cueLines) {
        const std::string& k = l.words[0];
        if (k == "peak") {
            f.expectWords(l, 1, 1);
            c.peakDb = f.number(l, 1);
            c.fixedGain = 0;
            if (c.peakDb > -1 || c.peakDb < -60) f.fail(l, "peak is in dB below full scale, from -60 to -1");
        } else if (k == "gain") {
            f.expectWords(l, 1, 1);
            c.fixedGain = f.number(l, 1);
            if (c.fixedGain <= 0 || c.fixedGain > 10) f.fail(l, "gain must lie between 0 and 10");
        } else if (k == "loop") {
            f.expectWords(l, 1, 1);
            c.loop = f.number(l, 1);
            if (c.loop <= 0) f.fail(l, "loop length must be above 0");
        } else if (k == "length") {
            f.expectWords(l, 1, 1);
            c.length = f.number(l, 1);
            if (c.length <= 0) f.fail(l, "length must be above 0");
        } else if (k == "follows") {
            f.expectWords(l, 1, 8);
            c.follows.assign(l.words.begin() + 1, l.words.end());
        } else if (k == "pitch") {
            f.expectWords(l, 1, 1);
            c.pitch = f.number(l, 1);
        } else if (k == "speed") {
            f.expectWords(l, 1, 1);
            c.speed = f.number(l, 1);
            if (c.speed < 0.1 || c.speed > 10) f.fail(l, "speed must lie between 0.1 and 10");
        } else if (k == "seed") {
            f.expectWords(l, 1, 1);
            c.seed = std::uint32_t(std::max(0.0, f.number(l, 1)));
        } else if (k == "echo") {
            f.expectWords(l, 3, 3);
            c.echoDelay = f.number(l, 1);
            c.echoFeedback = f.number(l, 2);
            c.echoMix = f.number(l, 3);
            if (c.echoDelay <= 0 || c.echoDelay > 2 || c.echoFeedback < 0 || c.echoFeedback > 0.9 ||
                c.echoMix < 0 || c.echoMix > 1)
                f.fail(l, "echo takes a delay (0 to 2 s), a feedback (0 to 0.9) and a mix (0 to 1)");
        } else {
            f.fail(l, "unknown cue key '" + k + "'");
        }
    }
    for (const auto& lines : s.layers) {
        SfxLayer L;
        InstrumentDraft d;
        for (const TextLine& l : lines) {
            const std::string& k = l.words[0];
            if (d.apply(f, l)) continue;
            if (k == "notes") {
                if (l.words.size() < 2) f.fail(l, "'notes' needs at least one note");
                L.notes.clear();
                for (std::size_t w = 1; w < l.words.size(); ++w) L.notes.push_back(f.frequency(l, w));
            } else if (k == "step") {
                f.expectWords(l, 1, 1);
                L.step = f.number(l, 1);
            } else if (k == "at") {
                f.expectWords(l, 1, 1);
                L.at = f.number(l, 1);
                if (L.at < 0) f.fail(l, "'at' cannot be negative");
            } else if (k == "gate") {
                f.expectWords(l, 1, 1);
                if (l.words[1] == "loop") {
                    L.gateLoop = true;
                } else {
                    L.gate = f.number(l, 1);
                    if (L.gate < 0 || L.gate > 60) f.fail(l, "gate must lie between 0 and 60 seconds");
                }
            } else if (k == "repeat") {
                f.expectWords(l, 2, 2);
                double n = f.number(l, 1);
                if (n < 1 || n > 200 || n != std::floor(n)) f.fail(l, "repeat count must be 1 to 200");
                L.repeat = int(n);
                L.every = f.number(l, 2);
            } else if (k == "jitter") {
                f.expectWords(l, 1, 1);
                L.jitter = f.number(l, 1);
            } else if (k == "spread") {
                f.expectWords(l, 1, 1);
                L.spread = f.number(l, 1);
            } else {
                f.fail(l, "unknown layer key '" + k + "'");
            }
        }
        L.inst = d.finish();
        if (L.gateLoop && c.loop <= 0)
            f.fail(lines.empty() ? s.header : lines[0], "'gate loop' needs a 'loop' cue");
        c.layers.push_back(L);
    }
    if (c.layers.empty()) f.fail(s.header, "cue '" + s.name + "' has no layer");
    if (c.bufferSamples() > 60L * kRate) f.fail(s.header, "cue '" + s.name + "' is longer than 60 seconds");
    out[i] = c;
    state[i] = 2;
    return out[i];
}

SfxRender renderSfx(const SfxCue& c) {
    SfxRender r;
    r.nominal = c.nominalSamples();
    long total = c.bufferSamples();
    std::vector<float> buf(std::size_t(total), 0.0f);
    for (PlacedNote& p : placeNotes(c)) {
        // Set here and not in placeNotes, where copying the note into the vector would leave the
        // pointer aimed at the old copy.
        p.note.inst = &p.inst;
        NoteVoice v(p.note);
        long n = std::min(v.totalSamples(), total - p.start);
        if (n > 0) v.render(buf.data() + p.start, int(n));
    }
    if (c.echoDelay > 0 && c.echoMix > 0) {
        long d = std::max(1L, samplesOf(c.echoDelay));
        std::vector<float> w(buf.size(), 0.0f);
        for (long i = 0; i < total; ++i) {
            // w carries the sound with its feedback, and buf receives only the mixed share. With
            // feedback 0.5 and mix 0.4, a single 1 comes back as 0.4 after one delay and 0.2 after
            // two.
            float back = i >= d ? w[i - d] : 0.0f;
            w[i] = buf[i] + float(c.echoFeedback) * back;
            buf[i] += float(c.echoMix) * back;
        }
    }
    if (c.loop > 0) {
        // The loop's head also carries what rings past its end, so repeating it is seamless; the
        // unfolded remainder stays after it as the tail heard when the loop is not repeated.
        long L = r.nominal;
        r.samples.assign(buf.begin(), buf.begin() + std::min<long>(L, total));
        r.samples.resize(std::size_t(L), 0.0f);
        // With L = 1000, sample 2300 is added at 300. Reading from buf keeps samples already
        // folded from being added again.
        for (long i = L; i < total; ++i) r.samples[std::size_t(i % L)] += buf[i];
        r.samples.insert(r.samples.end(), buf.begin() + std::min<long>(L, total), buf.end());
    } else {
        r.samples = std::move(buf);
    }
    // Measured after echo and folding, since both can raise the level, and over the tail as well.
    float peak = 0;
    for (float s : r.samples) peak = std::max(peak, std::abs(s));
    if (c.fixedGain > 0) {
        for (float& s : r.samples) s *= float(c.fixedGain);
    } else if (peak > 0) {
        // For -6 dB and a measured peak of 2 the factor is 0.501 / 2, about 0.25. A silent
        // rendering is left alone, as it would mean dividing by zero.
        float scale = float(fm::pow(10.0, c.peakDb / 20) / peak);
        for (float& s : r.samples) s *= scale;
    }
    return r;
}

}  // namespace wp::synth
