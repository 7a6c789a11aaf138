#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound/synth.h"

namespace wp::synth {

struct SongEvent {
    long start = 0;  // sample within the loop
    double gate = 0;
    double freq = 440;
    double vel = 1;
    int inst = 0;  // index into Song::instruments
    std::uint32_t seed = 1;
};

struct SongTrack {
    std::string name;
    double vol = 1, pan = 0;
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<SongEvent> events;  // by start
};

struct Song {
    std::string name;
    std::string file;
    double tempo = 120;
    int beats = 4, bars = 1;
    long length = 0;    // samples of one pass of the loop
    long tail = 0;      // samples that still sound after the last pass when it is not repeated
    bool once = false;  // made to be played once (an intro, a fanfare) rather than looped
    std::vector<Instrument> instruments;
    std::vector<SongTrack> tracks;
};

// Reads a .song file; throws naming the file and line of anything wrong.
Song parseSong(const std::string& path, const std::string& name);

// Plays a song sample by sample, keeping its notes sounding across the loop's wrap, so that songs
// need no whole rendering in memory and repeat seamlessly.
class SongStream {
  public:
    explicit SongStream(const Song& song);
    // Adds n stereo frames to out (interleaved). When the end of the loop is reached the song
    // starts again if `loop`, otherwise no further notes start and the last ones ring out.
    void render(float* out, int n, bool loop);
    // Continues from `pos` (samples into the loop) with silence: notes begun earlier are dropped.
    void seek(long pos);
    long position() const { return pos_; }  // samples into the current pass (may pass the length)

  private:
    struct TrackState {
        std::vector<NoteVoice> voices;
        std::size_t next = 0;
        std::vector<float> echo;
        std::size_t echoAt = 0;
    };
    void startNotes();
    const Song& song_;
    std::vector<TrackState> tracks_;
    std::vector<float> scratch_;
    long pos_ = 0;
    bool ended_ = false;  // past the end of a pass that does not repeat
};

}  // namespace wp::synth
