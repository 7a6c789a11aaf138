#include "platform/sdl/audio_device.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace wp {

namespace {

constexpr int kRate = 48000;
constexpr int kFrameSamples = 800;  // one game frame
constexpr Uint32 kFrameBytes = kFrameSamples * 2 * sizeof(float);
// Queue bounds, in frames: below the low mark a frame of silence restores the cushion after an
// underrun; above the high mark the game's clock has run ahead and the new frame is dropped.
constexpr Uint32 kLow = 1, kHigh = 4;

}  // namespace

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "wickputt: no sound (%s)\n", SDL_GetError());
        return false;
    }
    subsystem_ = true;
    // The dummy driver (headless runs, CI) accepts sound and plays it nowhere: treat it as none.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::strcmp(driver, "dummy") == 0) {
        std::fprintf(stderr, "wickputt: no sound device (dummy audio driver)\n");
        close();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = nullptr;  // queued, not pulled
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);  // SDL converts if the card differs
    if (!device_) {
        std::fprintf(stderr, "wickputt: no sound device (%s)\n", SDL_GetError());
        close();
        return false;
    }
    // Start with two frames of silence so the first frames never run dry.
    std::vector<float> silence(2 * 2 * kFrameSamples, 0.0f);
    SDL_QueueAudio(device_, silence.data(), Uint32(silence.size() * sizeof(float)));
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::queue(const float* stereo, int samples) {
    if (!device_ || !stereo || samples <= 0) return;
    Uint32 queued = SDL_GetQueuedAudioSize(device_);
    if (queued > kHigh * kFrameBytes) return;
    if (queued < kLow * kFrameBytes) {
        std::vector<float> silence(2 * kFrameSamples, 0.0f);
        SDL_QueueAudio(device_, silence.data(), kFrameBytes);
    }
    SDL_QueueAudio(device_, stereo, Uint32(samples) * 2 * sizeof(float));
}

void AudioDevice::close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

}  // namespace wp
