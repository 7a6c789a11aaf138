#pragma once
#include <string>

namespace wp {

class Mixer;

// Writes every cue and song as DIR/NAME.wav (one pass of each, 16-bit stereo at 48 kHz), creating
// DIR if needed; throws std::runtime_error naming what could not be written.
void exportSounds(const Mixer& mixer, const std::string& dir);

}  // namespace wp
