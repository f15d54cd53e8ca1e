// The fixture repository of the Python peer (tests/peers/repository.py and
// fixture_repository.py): the identifier of each of its objects by path, read
// once from the peer's own listing, and the scenario under which a client
// reaches it through the peer as broker.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "orb/OBID.h"
#include "orb/ORB_Sequence.h"

namespace fixtureRepository {

// The implementation that serves every fixture object (7.1), the first user
// word of their identifiers.
inline constexpr uint32_t implementation = 0x00070001;

// Every fixture object's identifier by path, as `orb_peer.py
// --list-repository` prints them.
inline const std::map<std::string, OBID>& objects() {
    static const std::map<std::string, OBID> table = [] {
        std::map<std::string, OBID> found;
        const std::string command =
            "python3 " ZIDIRID_SOURCE_DIR "/tests/peers/orb_peer.py --list-repository";
        FILE* listing = ::popen(command.c_str(), "r");
        if (listing == nullptr) {
            ADD_FAILURE() << "cannot run " << command;
            return found;
        }
        std::string text;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, listing)) > 0;)
            text.append(buffer, n);
        if (::pclose(listing) != 0)
            ADD_FAILURE() << command << " failed";
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');)
                f.push_back(field);
            if (f.size() != 7) {
                ADD_FAILURE() << "unexpected listing line: " << line;
                continue;
            }
            OBID id;
            id.className = f[1].c_str();
            id.counter = static_cast<uint32_t>(std::stoul(f[2]));
            id.hostId = static_cast<uint32_t>(std::stoul(f[3]));
            id.time = static_cast<int32_t>(std::stol(f[4]));
            id.user1 = static_cast<uint32_t>(std::stoul(f[5]));
            id.user2 = static_cast<int32_t>(std::stol(f[6]));
            found.emplace(f[0], id);
        }
        return found;
    }();
    return table;
}

// The identifier of the fixture object at path; a test failure and the nil
// identifier when the fixture has none there.
inline OBID id(const std::string& path) {
    const auto found = objects().find(path);
    if (found == objects().end()) {
        ADD_FAILURE() << "the fixture repository has no object " << path;
        return OBID();
    }
    return found->second;
}

// The identifier text of a fixture path, as a script passes it to "new".
inline std::string idText(const std::string& path) {
    return id(path).text().chars();
}

// The fixture paths of the objects the handles name, in order; "?" for one
// not of the fixture.
template <class H> std::vector<std::string> pathsOf(const ORB_Sequence<H>& handles) {
    std::vector<std::string> paths;
    for (int i = 0; i < handles.count; ++i) {
        const H& h = handles.at(i);
        std::string path = "?";
        for (const auto& [p, id] : objects())
            if (!h.isNil() && id == h.proxy()->obid())
                path = p;
        paths.push_back(path);
    }
    return paths;
}

// The path of the object one handle names, alone; none for a nil handle.
template <class H> std::vector<std::string> pathsOf(const H& one) {
    ORB_Sequence<H> sequence;
    if (!one.isNil())
        sequence.at(0, 1) = one;
    return pathsOf(sequence);
}

// The JSON form of an identifier, as scenarios write one.
inline std::string json(const OBID& id) {
    return "{\"counter\": " + std::to_string(id.counter) +
           ", \"host\": " + std::to_string(id.hostId) + ", \"time\": " + std::to_string(id.time) +
           ", \"class\": \"" + id.className.chars() + "\", \"user1\": " + std::to_string(id.user1) +
           ", \"user2\": " + std::to_string(id.user2) + "}";
}

// One fault of the fixture repository on the object at path: the kind and
// further JSON members, e.g. fault("Corp", "message", R"("number": 120013)").
inline std::string fault(const std::string& path, const std::string& kind,
                         const std::string& more = "") {
    return "{\"object\": \"" + path + "\", \"kind\": \"" + kind + "\"" +
           (more.empty() ? "" : ", " + more) + "}";
}

// The scenario member that gives the repository these faults.
inline std::string faults(const std::vector<std::string>& list) {
    std::string joined;
    for (const auto& f : list)
        joined += (joined.empty() ? "" : ", ") + f;
    return "\"repository\": {\"faults\": [" + joined + "]}";
}

// A peer scenario under which a client reaches the fixture repository: the
// peer, as broker (a test points "K5_brokerport" at its UDP port), knows the
// implementation of the fixture objects, named after the corporate as the
// client context asks for it, and gives the peer's TCP port as its address. `more` holds further members of the scenario, such as faults(...)
// or scripted "answers".
inline std::string scenario(const std::string& more = "") {
    const std::string id = std::to_string(implementation);
    return R"({"implementations": [{"id": )" + id +
           R"(, "name": "Corp", "host": "127.0.0.1", "protocol": "tcp", "policy": 0}],)"
           R"( "addresses": [{"implementation": )" +
           id + R"(, "address": "127.0.0.1", "port": "tcp"}])" + (more.empty() ? "" : ", " + more) +
           "}";
}

} // namespace fixtureRepository
