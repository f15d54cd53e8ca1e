// A clean configuration world for one test: a scratch directory that serves
// as installation root ("K5_HOME") and holds the user file ("KadmoUserEnv"),
// and a process environment without any other "K5_" variable. Everything is
// put back afterwards, so tests do not depend on the order they run in; a
// death test's new run ends before that, and its scratch directory goes
// with the executable's temporary directory (tests/support/TemporaryRoot.cpp).
#pragma once

#include "foundation/K5UBEnvironment.h"
#include "foundation/ProcessEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

class ConfigurationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("zidirid-config-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "etc");
        EnvironIter it;
        for (const char* entry = it.first(); entry; entry = it.next()) {
            std::string text(entry);
            std::string name = text.substr(0, text.find('='));
            if (name.rfind("K5_", 0) == 0 || name == "KadmoUserEnv" || name == "LC_CTYPE" ||
                name == "LC_COLLATE")
                saved.emplace_back(name, text.substr(name.size() + 1));
        }
        for (auto& [name, value] : saved)
            unsetProcessEnvironment(name.c_str());
        setProcessEnvironment("K5_HOME", root.c_str());
        setProcessEnvironment("KadmoUserEnv", userFile().c_str());
    }

    void TearDown() override {
        std::vector<std::string> ours;
        EnvironIter it;
        for (const char* entry = it.first(); entry; entry = it.next()) {
            std::string text(entry);
            std::string name = text.substr(0, text.find('='));
            if (name.rfind("K5_", 0) == 0 || name == "KadmoUserEnv" || name == "LC_CTYPE" ||
                name == "LC_COLLATE")
                ours.push_back(name);
        }
        for (auto& name : ours)
            unsetProcessEnvironment(name.c_str());
        for (auto& [name, value] : saved)
            setProcessEnvironment(name.c_str(), value.c_str());
        std::filesystem::remove_all(root);
    }

    std::string installationFile() const { return (root / "etc" / "k5env.k5env").string(); }
    std::string userFile() const { return (root / "KadmoUserEnv.txt").string(); }

    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The value of a variable, or "(absent)".
    static std::string valueOf(const K5Environment& env, const char* name) {
        const K5Var* var = env.find(name);
        return var ? var->value.chars() : "(absent)";
    }
    static int accessOf(const K5Environment& env, const char* name) {
        const K5Var* var = env.find(name);
        return var ? var->access : -1;
    }

    std::filesystem::path root;
    std::vector<std::pair<std::string, std::string>> saved;
};
