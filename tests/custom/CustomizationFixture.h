// The fixture of the customization tests: an interpreter with the
// customization classes, an installation of the test's own ("first" is
// K5_home, with a temporary directory that shows leftover files), a home
// directory of the process's own for the user's files, a recording
// background-error routine, and the peer's fixture repository for the
// tests that move the client context.
//
// The client context a handler follows is the process-wide one, which a
// test makes in a fresh process (expectInFreshProcess) at the position it
// names.
#pragma once

#include "custom/CustomizationClasses.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/ProcessEnvironment.h"
#include "tests/context/ContextAtThePeer.h"
#include "tests/context/FreshProcess.h"
#include "tests/context/InstallationTree.h"
#include "tests/orb/OrbTclFixture.h"

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

// The user's home directory is read once per process: every process of the
// test program has its own, set before anything asks for it.
const std::string& testHome();

class Customization : public OrbTclFixture<ContextAtThePeer> {
protected:
    void SetUp() override {
        OrbTclFixture<ContextAtThePeer>::SetUp();
        registerCustomizationClasses();
        configuration.set("K5_home", home().c_str(), K5_RW);
        std::filesystem::remove_all(testHome() + "/icase");
        ok("proc tgtkerror {message} {lappend ::bgerrors $message}");
    }

    // K5_home.
    std::string home() const { return installation.first(); }
    // Writes a file below K5_home (directories made) and answers its path.
    std::string install(const std::string& file, const std::string& text) const {
        return installation.tree.write(installation.root("first", file), text);
    }
    // A module's directory below K5_home/modules, made.
    std::string moduleDirectory(const std::string& name) const {
        return installation.tree.makeDirectory("first/modules/" + name);
    }
    // Writes a file into the user's "icase" directory.
    void writeUserFile(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(testHome() + "/icase");
        std::ofstream(testHome() + "/icase/" + name, std::ios::binary) << text;
    }

    // The numbers of the messages that reached the background-error routine,
    // in the order they came, each report's newest first.
    std::vector<int> backgroundErrors() {
        std::vector<int> numbers;
        if (eval("if {[info exists ::bgerrors]} {join $::bgerrors \\n}") != TCL_OK)
            return numbers;
        const std::string text = result();
        const std::regex number("\\[([0-9]{6})\\]");
        for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it)
            numbers.push_back(std::stoi((*it)[1]));
        return numbers;
    }
    void forgetBackgroundErrors() { eval("unset -nocomplain ::bgerrors"); }

    // The process-wide client context will be made at the position of the
    // identifier path (empty: no level). Its configuration is loaded from
    // the process environment, as the program's is, so that it keeps the
    // installation and the broker when it merges its parts again.
    void contextAt(const std::string& ids) {
        setProcessEnvironment("K5_HOME", home().c_str());
        setProcessEnvironment("K5_levelpath_ids", ids.c_str());
        if (const K5Var* port = configuration.find("K5_brokerport"))
            setProcessEnvironment("K5_brokerport", port->value.chars());
        auto* store = new K5UBEnvironment;
        store->load();
        setGlobalEnvironment(store);
    }

    // The message before the last one collected (all of them when there are
    // fewer than two), printed.
    std::string messageBeforeLast() const {
        const std::vector<Seen> all = messages();
        return testing::PrintToString(all.size() >= 2 ? std::vector<Seen>{all.end()[-2]} : all);
    }
    std::vector<int> collected(int from = 0) const {
        std::vector<int> out;
        for (int i = from; i < handler.count(); ++i)
            out.push_back(handler[i]->number());
        return out;
    }

    // The peer with the levels' custom files holding the texts given by
    // their versions' paths, refusing the downloads of the paths given,
    // breaking off those of the paths given after the bytes given, and with
    // the scenario's further members; the context at the identifier path.
    void startAt(const std::string& ids, const std::map<std::string, std::string>& files = {},
                 const std::vector<std::string>& refused = {},
                 const std::map<std::string, int>& broken = {}, const std::string& more = "") {
        std::string contents, refusals, breaks;
        for (const auto& [level, text] : files)
            contents += (contents.empty() ? "" : ", ") + jsonText(level) + ": " + jsonText(text);
        for (const std::string& level : refused)
            refusals += (refusals.empty() ? "" : ", ") + jsonText(level);
        for (const auto& [level, bytes] : broken)
            breaks += (breaks.empty() ? "" : ", ") + jsonText(level) + ": " + std::to_string(bytes);
        start("\"file\": {\"contents\": {" + contents + "}, \"refused\": [" + refusals +
              "], \"broken\": {" + breaks + "}}" + (more.empty() ? "" : ", " + more));
        contextAt(ids);
    }
    // From now on the fixture object at the path has the value (JSON) in
    // the field of its data.
    bool changeAtThePeer(const std::string& path, const char* field, const std::string& value) {
        return peer->step("{\"data\": [[" + jsonText(path) + ", " + jsonText(field) + ", " +
                          value + "]]}");
    }
    static std::string jsonText(const std::string& text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\')
                out += '\\';
            if (c == '\n') {
                out += "\\n";
                continue;
            }
            out += c;
        }
        return out + "\"";
    }
    // How many op-4 look-ups of the word the peer got on each level.
    std::map<std::string, int> lookUps(const std::string& word, size_t from = 0) const {
        std::map<std::string, int> counted;
        const std::string arguments = hexOf(xdrString(word) + xdrString(word));
        for (const std::string& line : requestLogFrom(from)) {
            // "<target> <interface> 4 <arguments>"; targets may hold blanks.
            const size_t at = line.find(" 4 " + arguments);
            if (at == std::string::npos)
                continue;
            ++counted[line.substr(0, line.rfind(' ', at - 1))];
        }
        return counted;
    }
    // The levels whose custom file of the word was called on (downloaded), by
    // how often.
    std::map<std::string, int> downloads(const std::string& word, size_t from = 0) const {
        std::map<std::string, int> counted;
        const std::string marker = "/customFiles/" + word + "/1 ";
        for (const std::string& line : requestLogFrom(from)) {
            const size_t at = line.find(marker);
            if (at != std::string::npos)
                ++counted[line.substr(0, at)];
        }
        return counted;
    }
    std::string backgroundText() {
        return eval("if {[info exists ::bgerrors]} {join $::bgerrors \\n}") == TCL_OK ? result()
                                                                                   : "";
    }
    size_t temporaryCount() const { return installation.temporaryFiles().size(); }

    InstallationTree installation;
};
