#pragma once
#include <cstdint>

namespace wp {

// The desktop sound output. The game thread mixes each frame itself and hands the samples over
// here; nothing runs the mixer from the audio thread. A small queue (two to four frames) keeps
// latency low while absorbing the jitter between the game's clock and the sound card's.
class AudioDevice {
  public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // 48 kHz stereo float. False, after one line on stderr, when there is no sound device (for
    // example with SDL_AUDIODRIVER=dummy): the game then runs silent.
    bool open();
    // Queues interleaved stereo samples (one frame is 800).
    void queue(const float* stereo, int samples);
    void close();

  private:
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
};

}  // namespace wp
