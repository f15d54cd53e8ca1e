// The Python broker-protocol peer of tests/peers, run for one test: started
// on free loopback ports with a scenario, stopped when the test ends, and
// its journal of received calls read back as flat JSON lines.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestTree.h"

class OrbPeer {
public:
    // One journal line: what the peer read of one call, or an event.
    class Entry {
    public:
        explicit Entry(std::string line) : line_(std::move(line)) {}
        bool has(const std::string& key) const {
            return line_.find(quoted(key)) != std::string::npos;
        }
        // The value of a field as text (a string without its quotes); empty
        // when the line has no such field.
        std::string text(const std::string& key) const {
            auto at = line_.find(quoted(key));
            if (at == std::string::npos)
                return {};
            at += quoted(key).size();
            if (line_[at] == '"') {
                const auto end = line_.find('"', at + 1);
                return line_.substr(at + 1, end - at - 1);
            }
            const auto end = line_.find_first_of(",}", at);
            return line_.substr(at, end - at);
        }
        long number(const std::string& key) const {
            const std::string t = text(key);
            return t.empty() ? -1 : std::stol(t);
        }
        const std::string& line() const { return line_; }

    private:
        static std::string quoted(const std::string& key) { return "\"" + key + "\": "; }
        std::string line_;
    };

    explicit OrbPeer(const std::string& scenarioJson) {
        const std::string scenario = tree_.write("scenario.json", scenarioJson);
        journal_ = tree_ / "journal.jsonl";
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipes for the peer";
            return;
        }
        const std::string script = ZIDIRID_SOURCE_DIR "/tests/peers/orb_peer.py";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::execlp("python3", "python3", script.c_str(), "--scenario", scenario.c_str(),
                     "--journal", journal_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        readPorts(out[0]);
        ::close(out[0]);
    }

    ~OrbPeer() { stop(); }
    OrbPeer(const OrbPeer&) = delete;
    OrbPeer& operator=(const OrbPeer&) = delete;

    unsigned short tcpPort() const { return tcpPort_; }
    unsigned short udpPort() const { return udpPort_; }

    // Ends the peer: its standard input closes, and it is killed when it does
    // not go at once.
    void stop() {
        if (stdin_ != -1) {
            ::close(stdin_);
            stdin_ = -1;
        }
        if (pid_ > 0) {
            for (int i = 0; i < 100; ++i) {
                if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    // Every journal line so far.
    std::vector<Entry> journal() const {
        std::vector<Entry> entries;
        std::ifstream in(journal_);
        for (std::string line; std::getline(in, line);)
            entries.emplace_back(line);
        return entries;
    }
    // The calls only (no connection events).
    std::vector<Entry> calls() const {
        std::vector<Entry> found;
        for (auto& e : journal())
            if (!e.has("event"))
                found.push_back(e);
        return found;
    }
    // Waits (at most two seconds) until the journal holds n calls; answers
    // them. The peer writes an entry as soon as a call has arrived.
    std::vector<Entry> awaitCalls(size_t n) const {
        for (int i = 0; i < 200; ++i) {
            auto found = calls();
            if (found.size() >= n)
                return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return calls();
    }
    // Waits (at most two seconds) for the first journal line of the event;
    // an entry without fields when none came.
    Entry awaitEvent(const std::string& event) const {
        for (int i = 0; i < 200; ++i) {
            for (auto& e : journal())
                if (e.text("event") == event)
                    return e;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Entry("{}");
    }
    // Sends the peer a step (one line of JSON without line breaks, see
    // orb_peer.py) and waits (at most two seconds) until it is applied.
    bool step(const std::string& json) {
        const std::string line = json + "\n";
        if (::write(stdin_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return false;
        ++steps_;
        for (int i = 0; i < 200; ++i) {
            if (count("step") >= steps_)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    int count(const std::string& event) const {
        int n = 0;
        for (auto& e : journal())
            if (e.text("event") == event)
                ++n;
        return n;
    }

private:
    void readPorts(int fd) {
        std::string line;
        // A large scenario on a busy machine takes the peer long to read; the
        // line comes as soon as it listens, so a long bound costs nothing.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (line.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buffer[128];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            line.append(buffer, static_cast<size_t>(n));
        }
        unsigned tcp = 0, udp = 0;
        if (std::sscanf(line.c_str(), "tcp %u udp %u", &tcp, &udp) != 2)
            ADD_FAILURE() << "the peer did not start: " << line;
        tcpPort_ = static_cast<unsigned short>(tcp);
        udpPort_ = static_cast<unsigned short>(udp);
    }

    TestTree tree_;
    std::string journal_;
    pid_t pid_ = -1;
    int stdin_ = -1;
    int steps_ = 0;
    unsigned short tcpPort_ = 0;
    unsigned short udpPort_ = 0;
};
