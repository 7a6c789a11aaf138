#pragma once
// A small HTTP/1.0 server on 127.0.0.1 for the network tests: it answers each path with a canned
// answer, one connection at a time, on a thread of its own, and stops with the test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace wp::test {

struct Answer {
    int status = 200;
    std::string body;
    // Instead of the body: this many bytes of filler, sent as long as the client reads.
    std::size_t filler = 0;
    bool length = true;   // send Content-Length (without it the end of the connection ends the body)
    bool silent = false;  // accept and never answer
};

class LocalHttp {
  public:
    LocalHttp() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("the test server cannot listen on 127.0.0.1");
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttp() { stop(); }
    void stop() {
        if (stop_.exchange(true)) return;
        thread_.join();
        ::close(fd_);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void route(const std::string& path, Answer a) {
        std::lock_guard<std::mutex> lock(m_);
        routes_[path] = std::move(a);
    }
    int requests(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_);
        return asked_[path];
    }

  private:
    bool waitReadable(int fd) {
        while (!stop_) {
            // Waits in slices of 20 ms so that a stop is noticed even when nothing arrives.
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    void serve() {
        while (waitReadable(fd_)) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            answer(c);
            ::close(c);
        }
    }
    void answer(int c) {
        std::string req;
        char buf[4096];
        while (req.find("\r\n\r\n") == std::string::npos && waitReadable(c)) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            req.append(buf, std::size_t(n));
        }
        std::size_t sp = req.find(' '), sp2 = req.find(' ', sp + 1);
        if (sp == std::string::npos || sp2 == std::string::npos) return;
        // "GET /a.png HTTP/1.0" has its spaces at 3 and 10, which gives "/a.png".
        std::string path = req.substr(sp + 1, sp2 - sp - 1);
        Answer a;
        {
            // The answer is copied under the lock and sent without it, so a slow client does not
            // hold up route() or requests().
            std::lock_guard<std::mutex> lock(m_);
            ++asked_[path];
            auto it = routes_.find(path);
            a = it == routes_.end() ? Answer{404, "not found"} : it->second;
        }
        if (a.silent) {
            // Holds the connection open until the client hangs up or the server stops.
            while (waitReadable(c) && ::recv(c, buf, sizeof buf, 0) > 0) {
            }
            return;
        }
        std::size_t size = a.filler ? a.filler : a.body.size();
        std::string head = "HTTP/1.0 " + std::to_string(a.status) + " X\r\nConnection: close\r\n";
        if (a.length) head += "Content-Length: " + std::to_string(size) + "\r\n";
        head += "\r\n";
        if (!sendAll(c, head)) return;
        if (!a.filler) {
            sendAll(c, a.body);
            return;
        }
        std::string chunk(64 * 1024, 'x');
        for (std::size_t sent = 0; sent < a.filler && !stop_; sent += chunk.size())
            if (!sendAll(c, chunk)) return;
    }
    bool sendAll(int c, const std::string& s) {
        for (std::size_t off = 0; off < s.size();) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that hung up into an error return instead of a SIGPIPE that would end the test
            // process.
            ssize_t n = ::send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return false;
            off += std::size_t(n);
        }
        return true;
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::map<std::string, Answer> routes_;
    std::map<std::string, int> asked_;
    std::thread thread_;
};

}  // namespace wp::test
