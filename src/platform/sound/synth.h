#pragma once
#include <cstdint>
#include <string>

namespace wp::synth {

constexpr int kRate = 48000;

enum class Wave { Sine, Triangle, Saw, Square, Noise };
enum class FilterMode { None, Lowpass, Highpass, Bandpass };

// How one voice sounds: oscillator, envelope, pitch and filter movement. Effect layers and song
// instruments share it. Times are in seconds, pitches in semitones.
struct Instrument {
    Wave wave = Wave::Sine;
    double duty = 0.5;      // square: fraction of the cycle spent high
    double freq = 440;      // used when the note brings no pitch of its own (drum hits, effect layers)
    double slide = 0;       // pitch travel over `glide`, in semitones
    double glide = 0;       // 0: over the whole gate
    double glideCurve = 0;  // 0 straight, larger bends the glide towards its start
    double attack = 0.002, decay = 0.1, sustain = 1, release = 0.05;
    double curve = 4;  // decay and release shape: 0 straight, larger is more exponential
    double vol = 1;
    double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;
    double tremoloRate = 0, tremoloDepth = 0;
    double fmRatio = 0, fmIndex = 0, fmDecay = 0;  // phase modulation by a sine at fmRatio x pitch
    FilterMode filter = FilterMode::None;
    double cutoff = 1000, cutoffEnd = 0;  // cutoffEnd 0: fixed cutoff; else swept over gate + release
    double q = 0.707;
    double detune = 0;     // cents of a second, detuned oscillator (0: none)
    double noiseRate = 0;  // noise: hold rate in Hz, values in between interpolated (0: white)
    std::uint32_t seed = 1;
};

// One sounding note: renders an instrument for a gate time plus its release.
struct Note {
    const Instrument* inst = nullptr;
    double freq = 440;
    double gate = 0.1;  // seconds from note-on to release
    double vel = 1;
    std::uint32_t seed = 1;
    // Noise repeats with this period (in samples, counted from the note's absStart) so that loops
    // made of noise are seamless; 0 means never.
    long noisePeriod = 0;
    long absStart = 0;
};

class NoteVoice {
  public:
    explicit NoteVoice(const Note& n);
    // Adds up to n samples to out; returns false once the note has fully died away.
    bool render(float* out, int n);
    long position() const { return t_; }
    long totalSamples() const { return total_; }

  private:
    void control();  // updates the slow-moving parameters every few samples
    double envelopeAt(long t) const;
    double beforeRelease(long t) const;
    double bend(double from, double to, double u) const;
    void warmFilter();
    void oscillate(float* osc, int n);
    void noise(float* osc, int n);
    void filter(float* x, int n);

    Note n_;
    const Instrument* in_;
    long t_ = 0;
    long gateSamples_, attackS_, decayS_, releaseS_, total_;
    double curveE_, preReleaseLevel_;
    float envNow_ = 0;
    // oscillators, phases in cycles
    double phase_ = 0, phase2_ = 0, modPhase_ = 0;
    double inc_ = 0, inc2_ = 0, modInc_ = 0;
    double fmIdx_ = 0;
    float trem_ = 1;
    // filter (topology-preserving state variable filter)
    double ic1_ = 0, ic2_ = 0, a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1.4;
    // noise: interpolated hold values
    double noisePos_ = 0, noiseStep_ = 1;
    long noiseHoldPeriod_ = 0;
    long noiseIndex_ = -2;
    float noiseA_ = 0, noiseB_ = 0;
};

// Frequency of a note name such as "A4", "C#5" or "Bb3"; false when the text is not one.
bool noteFrequency(const std::string& name, double& hz);
// Deterministic noise in [-1, 1) from a seed and an index.
float hashNoise(std::uint32_t seed, std::uint64_t index);

}  // namespace wp::synth
