#pragma once
#include "platform/sound/synth.h"
#include "platform/sound/text_lines.h"

namespace wp::synth {

// An instrument being read from a file, with what can only be settled once all its keys are known.
struct InstrumentDraft {
    Instrument inst;
    bool freqGiven = false;
    double to = 0;  // end frequency of a slide, if given as `to`

    // Applies one key line; false when the key is not an instrument key.
    bool apply(const TextFile& file, const TextLine& line);
    Instrument finish() const;
};

}  // namespace wp::synth
