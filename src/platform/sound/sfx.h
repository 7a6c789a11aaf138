#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/synth.h"
#include "platform/sound/text_lines.h"

namespace wp::synth {

// One layer of an effect: an instrument struck once, as a run of notes, or repeated.
struct SfxLayer {
    Instrument inst;
    std::vector<double> notes;  // frequencies played one after another `step` apart; empty: inst.freq
    double step = 0.1;
    double at = 0;
    double gate = 0.1;
    bool gateLoop = false;  // held for the whole loop: a drone
    int repeat = 1;
    double every = 0.25;
    double jitter = 0;  // seconds of random shift of each repeat
    double spread = 0;  // semitones of random pitch shift of each repeat
};

struct SfxCue {
    std::string name;
    std::string file;
    double peakDb = -6;    // the rendered cue is scaled so its peak sits here
    double fixedGain = 0;  // if set, the rendering is scaled by this instead (cues that must match)
    double loop = 0;       // seconds of a seamless loop; 0: a one-shot
    double length = 0;     // explicit playing length; what sounds after it is a tail
    std::vector<std::string> follows;
    double pitch = 0;  // semitones applied to every layer
    double speed = 1;  // time scale applied to every layer
    std::uint32_t seed = 0;
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<SfxLayer> layers;

    // Samples the cue plays for (the loop length for a loop).
    long nominalSamples() const;
    // Samples of the whole rendering: the playing part and any tail after it.
    long bufferSamples() const;
};

// A rendered effect, mono. For a loop, samples [0, nominal) repeat seamlessly and [nominal, size)
// is how the loop dies away when it is not repeated.
struct SfxRender {
    std::vector<float> samples;
    long nominal = 0;
};

// Reads every cue of a .sfx file, resolving `like` against the cues already known (in any file).
class SfxParser {
  public:
    void addFile(const std::string& path);
    // Resolves every cue; throws naming the file and line of a bad one.
    std::vector<SfxCue> finish();

  private:
    struct Source {
        std::string name, like;
        std::shared_ptr<TextFile> file;
        TextLine header;
        std::vector<TextLine> cueLines;
        std::vector<std::vector<TextLine>> layers;
    };
    const SfxCue& resolve(std::size_t i, std::vector<int>& state, std::vector<SfxCue>& out);
    std::vector<Source> sources_;
};

SfxRender renderSfx(const SfxCue& cue);

}  // namespace wp::synth
