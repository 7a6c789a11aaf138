#pragma once

// The page's schedule: game frames fall due every 1/60 s of the page's clock, whatever rate the
// display refreshes at. Each animation frame hands in its time stamp and runs the frames that are
// due (a few at most), so a slow display catches up and a fast one waits. Only the time stamps
// drive it, so it runs the same on any clock, a test's included.
namespace wp {

class FramePacer {
  public:
    static constexpr double kFrameMs = 1000.0 / 60.0;
    // After a stall longer than this (a hidden tab, a slow load) the schedule restarts from now.
    static constexpr double kStallMs = 250.0;
    // At most this many game frames catch up in one animation frame.
    static constexpr int kMaxCatchUp = 4;

    // How many game frames to run at this animation frame's time stamp.
    int framesDue(double nowMs) {
        if (lastMs_ < 0 || nowMs - lastMs_ > kStallMs) dueMs_ = nowMs;
        lastMs_ = nowMs;
        int n = 0;
        // Half a millisecond of slack keeps a 60 Hz display from alternating between none and two.
        while (nowMs + 0.5 >= dueMs_ && n < kMaxCatchUp) {
            dueMs_ += kFrameMs;
            ++n;
        }
        if (nowMs + 0.5 >= dueMs_) dueMs_ = nowMs + kFrameMs;
        return n;
    }

  private:
    double lastMs_ = -1, dueMs_ = 0;
};

}  // namespace wp
