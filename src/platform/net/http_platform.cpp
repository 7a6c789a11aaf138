#include "platform/net/http_platform.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/game.h"
#include "platform/ini.h"
#include "platform/net/curl_library.h"
#include "platform/net/picture.h"

namespace wp {

namespace {

struct Job {
    int handle = 0;
    bool picture = false;
    std::string url, path;
};

// What one transfer shares with its two curl callbacks. It lives on the stack of fetch, which is
// long enough because curl calls back only while easy_perform runs.
struct Body {
    std::string bytes;
    std::size_t max = 0;
    bool tooLarge = false;
    const std::atomic<bool>* stop = nullptr;
};

// The limit is tested before appending, so bytes never grows past max: with max 100 and 90 bytes
// held, a chunk of 10 is taken and one of 11 ends the transfer. Any return value other than len
// counts as a write error for curl.
std::size_t collect(char* data, std::size_t size, std::size_t n, void* user) {
    auto* b = static_cast<Body*>(user);
    std::size_t len = size * n;
    if (b->bytes.size() + len > b->max) {
        b->tooLarge = true;
        return 0;  // curl stops the transfer
    }
    b->bytes.append(data, len);
    return len;
}

// A result other than 0 makes curl abandon the transfer, which is how the destructor cuts a slow
// download short.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Body*>(user)->stop->load() ? 1 : 0;
}

class NetPlatform : public Platform {
  public:
    NetPlatform(Game& g, NetLimits limits, std::function<void(const std::string&)> open,
                std::function<std::int64_t()> clock)
        : g_(g), limits_(limits), open_(std::move(open)), clock_(std::move(clock)) {
        // Started in the constructor's body, when every member the worker touches has been built.
        worker_ = std::thread([this] { work(); });
    }
    ~NetPlatform() override {
        {
            // Set under the mutex so that the worker cannot test its wait condition, miss this
            // change and then sleep through the notification.
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        stopFlag_ = true;  // a transfer under way gives up at its next progress call
        wake_.notify_all();
        // The thread uses this object's members, so it must end before they are destroyed. Jobs
        // still queued are dropped without an event.
        worker_.join();
    }

    int askQuestion(const std::string& text) override {
        g_.serviceCalls.push_back("askQuestion " + text);
        return next_++;
    }
    void openUrl(const std::string& url) override {
        bool web = isWebAddress(url);
        g_.serviceCalls.push_back(std::string(web ? "openUrl " : "refusedUrl ") + url);
        if (web && open_) open_(url);
    }
    int download(const std::string& url, const std::string& path) override {
        g_.serviceCalls.push_back("download " + url + " " + path);
        return enqueue({0, false, url, path});
    }
    int downloadImage(const std::string& url) override {
        g_.serviceCalls.push_back("downloadImage " + url);
        return enqueue({0, true, url, ""});
    }
    // Ownership passes to the caller and the entry goes away, so a second call with the same
    // handle returns null.
    std::unique_ptr<Image> takeImage(int handle) override {
        std::lock_guard<std::mutex> lock(m_);
        auto it = pictures_.find(handle);
        if (it == pictures_.end()) return nullptr;
        std::unique_ptr<Image> p = std::move(it->second);
        pictures_.erase(it);
        return p;
    }
    std::vector<AsyncEvent> finished() override {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<AsyncEvent> out;
        // The swap leaves done_ empty, so each event is delivered once.
        out.swap(done_);
        return out;
    }
    std::int64_t now() const override { return clock_(); }

  private:
    int enqueue(Job j) {
        // Numbered before the address is checked, so a refused request also gets a handle of its
        // own and a failure event to match.
        j.handle = next_++;
        if (!isWebAddress(j.url)) {
            // Not even tried: only http and https are fetched.
            std::lock_guard<std::mutex> lock(m_);
            done_.push_back({j.picture ? "image" : "http", j.handle, -1, ""});
            return j.handle;
        }
        {
            std::lock_guard<std::mutex> lock(m_);
            jobs_.push_back(j);
        }
        wake_.notify_all();
        return j.handle;
    }

    void work() {
        for (;;) {
            Job j;
            {
                std::unique_lock<std::mutex> lock(m_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                j = jobs_.front();
                jobs_.pop_front();
            }
            AsyncEvent e{j.picture ? "image" : "http", j.handle, -1, ""};
            std::unique_ptr<Image> picture;
            std::string body;
            if (fetch(j.url, body)) {
                if (j.picture) {
                    picture = std::make_unique<Image>();
                    if (decodePicture(body, *picture, nullptr, limits_.maxPictureSide))
                        e.status = 0;
                    else
                        picture.reset();
                } else if (writeFileAtomic(j.path, body)) {
                    e.status = 0;
                    e.result = j.path;
                }
            }
            std::lock_guard<std::mutex> lock(m_);
            if (picture) pictures_[j.handle] = std::move(picture);
            done_.push_back(std::move(e));
        }
    }

    // The whole body of a successful (2xx) answer, within the limits.
    bool fetch(const std::string& url, std::string& out) {
        // Loaded and set up at the first transfer, not at start: the library and its TLS tables then
        // stay out of memory for a run that fetches nothing.
        const CurlLibrary* curl = curlLibrary();
        if (!curl) return false;
        CURL* c = curl->easy_init();
        if (!c) return false;
        Body b;
        b.max = limits_.maxBytes;
        b.stop = &stopFlag_;
        curl->easy_setopt(c, CURLOPT_URL, url.c_str());
        curl->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl->easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
        // An HTTP status of 400 or above becomes an error from easy_perform; otherwise the
        // server's error page would be taken for the file.
        curl->easy_setopt(c, CURLOPT_FAILONERROR, 1L);
        // Keeps curl from using signals for its timeouts, which does not go well with several
        // threads.
        curl->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits_.connectSeconds);
        curl->easy_setopt(c, CURLOPT_TIMEOUT, limits_.totalSeconds);
        // Turns away an answer whose announced length is over the limit; collect catches those
        // that announce none. The cast matters because a variadic call converts nothing and curl
        // reads a curl_off_t here.
        curl->easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits_.maxBytes));
        curl->easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
        curl->easy_setopt(c, CURLOPT_WRITEDATA, &b);
        // curl calls the progress function only when this option is 0.
        curl->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
        curl->easy_setopt(c, CURLOPT_XFERINFODATA, &b);
        curl->easy_setopt(c, CURLOPT_USERAGENT, "wickputt");
        CURLcode r = curl->easy_perform(c);
        curl->easy_cleanup(c);
        if (r != CURLE_OK || b.tooLarge) return false;
        out = std::move(b.bytes);
        return true;
    }

    Game& g_;
    NetLimits limits_;
    std::function<void(const std::string&)> open_;
    std::function<std::int64_t()> clock_;
    int next_ = 1;  // the game's thread only
    std::mutex m_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> stopFlag_{false};  // read by a transfer in progress
    std::deque<Job> jobs_;
    std::vector<AsyncEvent> done_;
    std::map<int, std::unique_ptr<Image>> pictures_;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<Platform> makeNetPlatform(Game& g, NetLimits limits,
                                          std::function<void(const std::string&)> openBrowser,
                                          std::function<std::int64_t()> clock) {
    return std::make_unique<NetPlatform>(g, limits, std::move(openBrowser), std::move(clock));
}

}  // namespace wp
