#include "platform/sound/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/fmath.h"

namespace wp::synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kControlEvery = 16;  // samples between updates of pitch, filter and modulation
constexpr int kSineSize = 4096;

// One entry more than a cycle needs: interpolating from index 4095 reads index 4096, which holds
// the sine at the end of the cycle.
struct SineTable {
    std::array<float, kSineSize + 1> v;
    SineTable() {
        for (int i = 0; i <= kSineSize; ++i) v[i] = float(fm::sin(kTwoPi * i / kSineSize));
    }
};
const SineTable& sineTable() {
    static const SineTable t;
    return t;
}

// Taken once at start-up so that lookups need not go through the function's static on every
// sample.
const float* const kSine = sineTable().v.data();

// Fractional part, without a call into the maths library.
inline double frac(double x) {
    // The cast truncates towards zero, so negative input needs one more step down: -0.25 truncates
    // to 0, is lowered to -1 and gives 0.75.
    double i = double(long(x));
    if (i > x) i -= 1;
    return x - i;
}

// Sine of a phase in cycles, from [0, 1).
inline float sineOf(double p) {
    double x = p * kSineSize;
    int i = int(x);
    float f = float(x - i);
    return kSine[i] + (kSine[i + 1] - kSine[i]) * f;
}

// Band-limited step correction (polyBLEP) for a discontinuity at phase 0.
inline double blep(double p, double dt) {
    // Runs from -1 at the step to 0 one sample later, and the branch below from 0 to 1 over the
    // sample before it. A saw that subtracts this meets in the middle: 1 - 1 just before the wrap
    // and -1 + 1 at phase 0 both give 0.
    if (p < dt) {
        p /= dt;
        return p + p - p * p - 1;
    }
    if (p > 1 - dt) {
        p = (p - 1) / dt;
        return p * p + p + p + 1;
    }
    return 0;
}

// Rounds to the nearest sample; negative times become 0.
long toSamples(double seconds) { return std::max(0L, std::lround(seconds * kRate)); }

}  // namespace

// Keeps no state, so a value depends on seed and index alone and may be fetched in any order. The
// top 24 bits give 0 to 2^24 - 1; dividing by 2^23 and subtracting 1 maps them to [-1, 1), in
// steps a float holds exactly.
float hashNoise(std::uint32_t seed, std::uint64_t index) {
    std::uint64_t z = index * 0x9E3779B97F4A7C15ull + (std::uint64_t(seed) << 32) + seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return float(double(z >> 40) / double(1ull << 23) - 1.0);
}

// Accepts a capital letter, an optional # or b, and an octave of one digit with an optional minus.
// hz is written only on success.
bool noteFrequency(const std::string& name, double& hz) {
    if (name.size() < 2) return false;
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return false;
    int semi = kSemis[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    if (i >= name.size()) return false;
    bool neg = false;
    if (name[i] == '-') {
        neg = true;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
    int octave = (name[i] - '0') * (neg ? -1 : 1);
    // Octaves begin at C: A4 gives (4 + 1) * 12 + 9 = 69, hence 440 Hz. A flat may cross the
    // boundary, as Cb4 gives 59, the same as B3.
    int midi = (octave + 1) * 12 + semi;
    hz = 440.0 * fm::pow(2.0, (midi - 69) / 12.0);
    return true;
}

NoteVoice::NoteVoice(const Note& n) : n_(n), in_(n.inst) {
    gateSamples_ = toSamples(n.gate);
    attackS_ = toSamples(in_->attack);
    decayS_ = toSamples(in_->decay);
    releaseS_ = toSamples(in_->release);
    total_ = gateSamples_ + releaseS_;
    // Must precede the envelope calls below, because bend() reads it.
    curveE_ = fm::exp(-in_->curve);
    // The release starts from the level actually reached. A gate of 480 samples in an attack of
    // 960 releases from 0.5; an empty gate releases from 0 and is silent.
    preReleaseLevel_ = gateSamples_ > 0 ? beforeRelease(gateSamples_) : 0;
    envNow_ = float(envelopeAt(0));
    k_ = 1.0 / std::max(0.05, in_->q);
    if (in_->wave == Wave::Noise && n_.noisePeriod > 0) {
        // The loop period counted in whole hold values, at least one: 48000 samples at 1000 Hz
        // give 1000.
        noiseHoldPeriod_ = std::max(1L, std::lround(double(n_.noisePeriod) * n_.freq / kRate));
        noisePos_ = double(n_.absStart % n_.noisePeriod) * n_.freq / kRate;
        // Rounding the period down can leave the start position just past its end, so wrap it
        // again.
        noisePos_ = std::fmod(noisePos_, double(noiseHoldPeriod_));
    }
    // Needs k_ from above, and must run before warmFilter(), which uses the increments and filter
    // coefficients set here.
    control();
    // Noise is left out because running it would advance the noise position, which warmFilter()
    // does not put back.
    if (in_->filter != FilterMode::None && attackS_ == 0 && in_->wave != Wave::Noise) warmFilter();
}

// Decay and release bend by `curve` yet end exactly on time.
double NoteVoice::bend(double from, double to, double u) const {
    // Near-zero curves take the straight line, since 1 - curveE_ would approach zero as a divisor.
    // Otherwise the factor falls from 1 at u = 0 to 0 at u = 1; with curve 4 it is about 0.12
    // halfway, so most of the change comes early.
    if (in_->curve < 0.01) return from + (to - from) * u;
    return to + (from - to) * (fm::exp(-in_->curve * u) - curveE_) / (1 - curveE_);
}

// Linear attack, then decay to the sustain level.
double NoteVoice::beforeRelease(long t) const {
    // The order of the tests also guards the divisions: a zero attack never enters this branch,
    // and a zero decay returns the sustain level before dividing.
    if (t < attackS_) return double(t) / double(attackS_);
    long d = t - attackS_;
    if (d >= decayS_) return in_->sustain;
    return bend(1, in_->sustain, double(d) / double(decayS_));
}

// The envelope at sample t of the note; from the gate on, a release to silence.
double NoteVoice::envelopeAt(long t) const {
    if (t < gateSamples_) return beforeRelease(t);
    if (t >= total_ || releaseS_ == 0) return 0;
    return bend(preReleaseLevel_, 0, double(t - gateSamples_) / double(releaseS_));
}

// A note that starts at full level would start its filter from rest, a click; run the filter over
// the oscillator's last few milliseconds before the note instead, ending on phase 0 at note-on.
void NoteVoice::warmFilter() {
    constexpr int kWarm = 256;
    float buf[kWarm];
    const double savedPhase = phase_, savedPhase2 = phase2_, savedMod = modPhase_;
    // With an increment of 0.01 the start is frac(-2.56) = 0.44, and 256 steps later the phase is
    // back on a whole cycle. The samples in buf are discarded; what remains is the filter memory
    // in ic1_ and ic2_.
    phase_ = frac(-kWarm * inc_);
    phase2_ = frac(-kWarm * inc2_);
    modPhase_ = frac(-kWarm * modInc_);
    oscillate(buf, kWarm);
    filter(buf, kWarm);
    phase_ = savedPhase;
    phase2_ = savedPhase2;
    modPhase_ = savedMod;
}

void NoteVoice::filter(float* x, int n) {
    double ic1 = ic1_, ic2 = ic2_;
    const double a1 = a1_, a2 = a2_, a3 = a3_, k = k_;
    const FilterMode mode = in_->filter;
    for (int i = 0; i < n; ++i) {
        double v3 = x[i] - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        x[i] = float(mode == FilterMode::Lowpass    ? v2
                     : mode == FilterMode::Highpass ? x[i] - k * v1 - v2
                                                    : k * v1);
    }
    ic1_ = ic1;
    ic2_ = ic2;
}

// Everything here is computed from t_ instead of being accumulated, apart from the phases, which
// the oscillators advance themselves. Pitch offsets add up in semitones first, so slide and
// vibrato combine: a finished slide of 12 doubles the frequency.
void NoteVoice::control() {
    double t = double(t_) / kRate;
    double semis = 0;
    if (in_->slide != 0) {
        // The floor of a millisecond keeps a zero gate from dividing by zero.
        double glide = in_->glide > 0 ? in_->glide : std::max(n_.gate, 1e-3);
        double g = std::min(1.0, t / glide);
        // Dividing by the value at g = 1 makes the bent glide still arrive at the full slide.
        if (in_->glideCurve > 0.01) g = (1 - fm::exp(-in_->glideCurve * g)) / (1 - fm::exp(-in_->glideCurve));
        semis += in_->slide * g;
    }
    if (in_->vibratoDepth != 0 && t >= in_->vibratoDelay) {
        // Vibrato that has a delay fades in over 0.15 seconds, so the pitch does not jump when it
        // begins.
        double ramp = in_->vibratoDelay > 0 ? std::min(1.0, (t - in_->vibratoDelay) / 0.15) : 1.0;
        semis += in_->vibratoDepth * ramp * fm::sin(kTwoPi * in_->vibratoRate * t);
    }
    double f = n_.freq * (semis != 0 ? fm::exp2(semis / 12) : 1.0);
    // Held just under half a cycle per sample, the highest pitch the rate can carry. It also lets
    // the oscillators wrap a phase with a single subtraction.
    inc_ = std::min(f / kRate, 0.49);
    if (in_->detune != 0) inc2_ = std::min(inc_ * fm::exp2(in_->detune / 1200), 0.49);
    if (in_->fmIndex != 0) {
        modInc_ = std::min(inc_ * in_->fmRatio, 0.49);
        // Phases are counted in cycles, so the index in radians is divided by two pi.
        fmIdx_ = in_->fmIndex * (in_->fmDecay > 0 ? fm::exp(-t / in_->fmDecay) : 1.0) / kTwoPi;
    }
    // Swings between 1 and 1 - tremoloDepth, starting at 1.
    trem_ = in_->tremoloDepth != 0
                ? float(1 - in_->tremoloDepth * (0.5 - 0.5 * fm::cos(kTwoPi * in_->tremoloRate * t)))
                : 1.0f;
    if (in_->wave == Wave::Noise) noiseStep_ = std::min(f / kRate, 1.0);
    if (in_->filter != FilterMode::None) {
        double fc = in_->cutoff;
        // The sweep moves by equal ratios in equal times: from 1000 to 4000 Hz it passes 2000
        // halfway through gate plus release.
        if (in_->cutoffEnd > 0 && total_ > 0)
            fc = in_->cutoff * fm::pow(in_->cutoffEnd / in_->cutoff, std::min(1.0, double(t_) / total_));
        // Keeps the tangent below finite and positive; the upper limit is 21600 Hz.
        fc = std::clamp(fc, 10.0, 0.45 * kRate);
        double g = fm::tan(std::numbers::pi * fc / kRate);
        a1_ = 1 / (1 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
}

void NoteVoice::noise(float* osc, int n) {
    for (int i = 0; i < n; ++i) {
        long h = long(noisePos_);
        if (h != noiseIndex_) {
            // Hold values change at most once a sample: keep the pair and fetch only the new one.
            noiseA_ = h == noiseIndex_ + 1 ? noiseB_ : hashNoise(n_.seed, std::uint64_t(h));
            long next = h + 1;
            // The last hold value slides towards value 0, so the end of the period joins its
            // beginning.
            if (noiseHoldPeriod_ > 0 && next >= noiseHoldPeriod_) next = 0;
            noiseB_ = hashNoise(n_.seed, std::uint64_t(next));
            noiseIndex_ = h;
        }
        osc[i] = noiseA_ + (noiseB_ - noiseA_) * float(noisePos_ - double(h));
        noisePos_ += noiseStep_;
        if (noiseHoldPeriod_ > 0 && noisePos_ >= double(noiseHoldPeriod_)) {
            noisePos_ -= double(noiseHoldPeriod_);
            // Marks the pair as stale so that both values are fetched after the wrap. It cannot be
            // -1, because index 0 would then count as the next one and reuse noiseB_.
            noiseIndex_ = -2;
        }
    }
}

namespace {

// One sample of a waveform at phase p in [0, 1).
template <Wave W>
inline float waveAt(double p, double inc, double duty) {
    if constexpr (W == Wave::Sine) {
        return sineOf(p);
    } else if constexpr (W == Wave::Triangle) {
        // Starts at 1, reaches -1 at half a cycle and climbs back.
        return float(4 * std::abs(p - 0.5) - 1);
    } else if constexpr (W == Wave::Saw) {
        return float(2 * p - 1 - blep(p, inc));
    } else {
        // q is the phase measured from the falling edge: with duty 0.25, p = 0.25 gives q = 0. The
        // rising edge at 0 and the falling edge thus each get their own correction, with opposite
        // signs.
        double q = p + 1 - duty;
        if (q >= 1) q -= 1;
        return float((p < duty ? 1 : -1) + blep(p, inc) - blep(q, inc));
    }
}

template <Wave W, bool Fm, bool Dual>
void runOscillator(float* osc, int n, double& ph, double inc, double& ph2, double inc2, double& mph,
                   double minc, double idx, double duty) {
    for (int i = 0; i < n; ++i) {
        double off = 0;
        if constexpr (Fm) off = idx * sineOf(mph);
        float x = waveAt<W>(Fm ? frac(ph + off) : ph, inc, duty);
        if constexpr (Dual) {
            x = 0.5f * (x + waveAt<W>(Fm ? frac(ph2 + off) : ph2, inc2, duty));
            ph2 += inc2;
            if (ph2 >= 1) ph2 -= 1;
        }
        osc[i] = x;
        ph += inc;
        if (ph >= 1) ph -= 1;
        if constexpr (Fm) {
            mph += minc;
            if (mph >= 1) mph -= 1;
        }
    }
}

template <Wave W>
void runWave(float* osc, int n, bool fm, bool dual, double& ph, double inc, double& ph2, double inc2,
             double& mph, double minc, double idx, double duty) {
    if (fm && dual)
        runOscillator<W, true, true>(osc, n, ph, inc, ph2, inc2, mph, minc, idx, duty);
    else if (fm)
        runOscillator<W, true, false>(osc, n, ph, inc, ph2, inc2, mph, minc, idx, duty);
    else if (dual)
        runOscillator<W, false, true>(osc, n, ph, inc, ph2, inc2, mph, minc, idx, duty);
    else
        runOscillator<W, false, false>(osc, n, ph, inc, ph2, inc2, mph, minc, idx, duty);
}

}  // namespace

void NoteVoice::oscillate(float* osc, int n) {
    const bool fm = in_->fmIndex != 0, dual = in_->detune != 0;
    const double d = in_->duty;
    switch (in_->wave) {
        case Wave::Sine:
            runWave<Wave::Sine>(osc, n, fm, dual, phase_, inc_, phase2_, inc2_, modPhase_, modInc_, fmIdx_,
                                d);
            break;
        case Wave::Triangle:
            runWave<Wave::Triangle>(osc, n, fm, dual, phase_, inc_, phase2_, inc2_, modPhase_, modInc_,
                                    fmIdx_, d);
            break;
        case Wave::Saw:
            runWave<Wave::Saw>(osc, n, fm, dual, phase_, inc_, phase2_, inc2_, modPhase_, modInc_, fmIdx_, d);
            break;
        case Wave::Square:
            runWave<Wave::Square>(osc, n, fm, dual, phase_, inc_, phase2_, inc2_, modPhase_, modInc_, fmIdx_,
                                  d);
            break;
        case Wave::Noise:
            noise(osc, n);
            break;
    }
}

bool NoteVoice::render(float* out, int n) {
    const float amp = float(n_.vel * in_->vol);
    const bool filtered = in_->filter != FilterMode::None;
    float osc[kControlEvery];
    int i = 0;
    while (i < n && t_ < total_) {
        // The constructor already did the update for t_ = 0. Control points follow t_, not the
        // call: a request starting at t_ = 40 first runs 8 samples to reach 48. No block exceeds
        // 16 samples, which is what osc holds.
        if (t_ % kControlEvery == 0 && t_ > 0) control();
        // up to the next control point, the end of the note or of the request
        int m = int(std::min<long>({long(n - i), total_ - t_, kControlEvery - t_ % kControlEvery}));
        oscillate(osc, m);
        if (filtered) filter(osc, m);
        // The envelope moves in straight lines between control points.
        const float e0 = envNow_, e1 = float(envelopeAt(t_ + m));
        // Tremolo is held for the block while the envelope is interpolated across it.
        const float g = amp * trem_, de = (e1 - e0) / float(m);
        for (int j = 0; j < m; ++j) out[i + j] += osc[j] * (e0 + de * float(j)) * g;
        // The next block starts from this exact level, so the envelope has no step at the join.
        envNow_ = e1;
        t_ += m;
        i += m;
    }
    return t_ < total_;
}

}  // namespace wp::synth
