#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wp {

struct VoiceInfo {
    std::string cue;
    double gain;
    bool looping;
};

// Every sound cue and song of the game, synthesized from the data in assets/sounds, played on the
// game's own clock: one call of advanceFrame is one frame (800 samples at 48 kHz), whether or not
// the samples are wanted, so a headless run hears exactly what a player would, and when.
class Mixer {
  public:
    static constexpr int kRate = 48000;           // samples per second, stereo float output
    static constexpr int kSamplesPerFrame = 800;  // the game runs at 60 frames per second
    static constexpr int kMaxVoices = 32;         // voices playing at once; more steal by priority

    // Reads assetsDir/sounds; throws std::runtime_error naming a bad or missing file.
    explicit Mixer(std::string assetsDir);
    ~Mixer();
    Mixer(Mixer&&) noexcept;
    Mixer& operator=(Mixer&&) noexcept;

    bool has(const std::string& cue) const;
    // Throws std::runtime_error("missing sound cue: NAME") for the first cue not defined.
    void require(const std::vector<std::string>& cues) const;
    std::vector<std::string> cueNames() const;  // every cue and song, sorted

    // Starts a voice of the cue. With kMaxVoices already playing, it takes the place of the
    // lowest-priority (then oldest) voice, unless every playing voice outranks it: then it is
    // dropped. Every call naming an unknown cue throws std::runtime_error naming it.
    void play(const std::string& cue, bool loop, int priority = 10);
    void stop(const std::string& cue);  // stops every voice of that cue
    bool isPlaying(const std::string& cue) const;
    // Gain of a cue, for its voices now and later; moves there linearly over ms (0 = at once).
    // Asking again for the fade already under way keeps its pace, so calling this every frame
    // with the same values reaches the target in the time given.
    void setGain(const std::string& cue, double gain, int ms);
    double gain(const std::string& cue) const;  // current, possibly mid-fade
    void setMasterVolume(double v);             // 0..1, the player's volume or mute
    // The same calls by a cue's number (cueIndex, which throws for an unknown name), for callers
    // that ask every frame.
    int cueIndex(const std::string& cue) const;
    void play(int cue, bool loop, int priority = 10);
    void stop(int cue);
    bool isPlaying(int cue) const;
    void setGain(int cue, double gain, int ms);
    // How many setGain calls have changed a cue's gain or its fade so far; a call that would
    // leave everything as it is changes nothing and is not counted. While this stands still, the
    // same calls as before would change nothing either.
    std::uint64_t gainChanges() const;

    // What plays and at which gains, to be put back later exactly as it was (the cues' sounds
    // themselves are the same whenever made, so they are not part of it).
    struct Snapshot;
    std::shared_ptr<const Snapshot> snapshot() const;
    void restore(const Snapshot& s);

    // Advances the clock by one frame. If out is not null, mixes the frame into out[2 * 800]
    // (interleaved stereo, overwritten), through a soft limiter that keeps it inside (-1, 1).
    void advanceFrame(float* out);
    std::vector<VoiceInfo> playing() const;             // voices still playing, oldest first
    std::vector<std::string> startedThisFrame() const;  // cues started since the last advanceFrame

    // One whole pass of a cue or song (one loop of a loop) at gain 1, stereo interleaved at kRate.
    std::vector<float> renderCue(const std::string& cue) const;
    // Samples one pass of the cue plays for: a once-played voice stops playing after this many.
    long lengthSamples(const std::string& cue) const;
    bool isSong(const std::string& cue) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes interleaved stereo samples as a 16-bit PCM WAV file; false if the file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& stereo, int rate);

}  // namespace wp
