#include "platform/sound/export.h"

#include <filesystem>
#include <stdexcept>

#include "platform/sound/mixer.h"

namespace wp {

void exportSounds(const Mixer& mixer, const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir))
        throw std::runtime_error("cannot create sound export folder " + dir);
    for (const std::string& name : mixer.cueNames()) {
        std::string path = (std::filesystem::path(dir) / (name + ".wav")).string();
        if (!writeWav(path, mixer.renderCue(name), Mixer::kRate))
            throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace wp
