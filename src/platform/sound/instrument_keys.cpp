#include "platform/sound/instrument_keys.h"

#include "platform/fmath.h"

namespace wp::synth {

namespace {

// Zero passes: only values below it are refused.
double positive(const TextFile& f, const TextLine& l, std::size_t w) {
    double v = f.number(l, w);
    if (v < 0) f.fail(l, "'" + l.words[0] + "' cannot be negative");
    return v;
}

}  // namespace

bool InstrumentDraft::apply(const TextFile& f, const TextLine& l) {
    const std::string& k = l.words[0];
    Instrument& in = inst;
    if (k == "wave") {
        f.expectWords(l, 1, 1);
        const std::string& w = l.words[1];
        if (w == "sine")
            in.wave = Wave::Sine;
        else if (w == "triangle")
            in.wave = Wave::Triangle;
        else if (w == "saw")
            in.wave = Wave::Saw;
        else if (w == "square")
            in.wave = Wave::Square;
        else if (w == "noise")
            in.wave = Wave::Noise;
        else
            f.fail(l, "unknown wave '" + w + "' (sine, triangle, saw, square, noise)");
    } else if (k == "duty") {
        f.expectWords(l, 1, 1);
        in.duty = f.number(l, 1);
        if (in.duty <= 0 || in.duty >= 1) f.fail(l, "duty must lie between 0 and 1");
    } else if (k == "freq") {
        f.expectWords(l, 1, 1);
        in.freq = f.frequency(l, 1);
        freqGiven = true;
    } else if (k == "to") {
        f.expectWords(l, 1, 1);
        to = f.frequency(l, 1);
    } else if (k == "slide") {
        f.expectWords(l, 1, 1);
        in.slide = f.number(l, 1);
    } else if (k == "glide") {
        f.expectWords(l, 1, 2);
        in.glide = positive(f, l, 1);
        if (l.words.size() > 2) in.glideCurve = positive(f, l, 2);
    } else if (k == "attack") {
        f.expectWords(l, 1, 1);
        in.attack = positive(f, l, 1);
    } else if (k == "decay") {
        f.expectWords(l, 1, 1);
        in.decay = positive(f, l, 1);
    } else if (k == "sustain") {
        f.expectWords(l, 1, 1);
        in.sustain = positive(f, l, 1);
        if (in.sustain > 1) f.fail(l, "sustain is a level from 0 to 1");
    } else if (k == "release") {
        f.expectWords(l, 1, 1);
        in.release = positive(f, l, 1);
    } else if (k == "curve") {
        f.expectWords(l, 1, 1);
        in.curve = positive(f, l, 1);
    } else if (k == "vol") {
        f.expectWords(l, 1, 1);
        in.vol = positive(f, l, 1);
    } else if (k == "vibrato") {
        f.expectWords(l, 2, 3);
        in.vibratoRate = positive(f, l, 1);
        in.vibratoDepth = f.number(l, 2);
        if (l.words.size() > 3) in.vibratoDelay = positive(f, l, 3);
    } else if (k == "tremolo") {
        f.expectWords(l, 2, 2);
        in.tremoloRate = positive(f, l, 1);
        in.tremoloDepth = positive(f, l, 2);
        if (in.tremoloDepth > 1) f.fail(l, "tremolo depth is at most 1");
    } else if (k == "fm") {
        f.expectWords(l, 2, 3);
        in.fmRatio = positive(f, l, 1);
        in.fmIndex = positive(f, l, 2);
        if (l.words.size() > 3) in.fmDecay = positive(f, l, 3);
    } else if (k == "lowpass" || k == "highpass" || k == "bandpass") {
        f.expectWords(l, 1, 2);
        in.filter = k == "lowpass"    ? FilterMode::Lowpass
                    : k == "highpass" ? FilterMode::Highpass
                                      : FilterMode::Bandpass;
        in.cutoff = f.frequency(l, 1);
        in.cutoffEnd = l.words.size() > 2 ? f.frequency(l, 2) : 0;
    } else if (k == "q") {
        f.expectWords(l, 1, 1);
        in.q = f.number(l, 1);
        if (in.q < 0.1 || in.q > 30) f.fail(l, "q must lie between 0.1 and 30");
    } else if (k == "detune") {
        f.expectWords(l, 1, 1);
        in.detune = f.number(l, 1);
    } else if (k == "seed") {
        f.expectWords(l, 1, 1);
        in.seed = std::uint32_t(positive(f, l, 1));
    } else {
        return false;
    }
    return true;
}

Instrument InstrumentDraft::finish() const {
    Instrument in = inst;
    // This must come before the slide is worked out, which divides by freq.
    if (in.wave == Wave::Noise && !freqGiven) in.freq = kRate;
    // A given end frequency replaces any slide value: from 220 to 440 is 12 * log2(2) = 12
    // semitones, and from 440 to 220 is -12.
    if (to > 0) in.slide = 12 * fm::log2(to / in.freq);
    return in;
}

}  // namespace wp::synth
