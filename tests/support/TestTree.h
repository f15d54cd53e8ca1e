// A fresh directory per test under the system's temporary directory, removed
// with everything in it when the test ends; one a death test's new run makes
// goes with the executable's temporary directory (TemporaryRoot.cpp). File
// tests build their cases in it: missing paths, files standing where
// directories are expected, links.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Where a tree goes that another user must reach: TMPDIR may be a directory
// of the tester's own that nobody else may enter.
inline std::filesystem::path everyonesTemporaryDirectory() {
    return P_tmpdir;
}

class TestTree {
public:
    explicit TestTree(const std::filesystem::path& under = std::filesystem::temp_directory_path()) {
        std::string pattern = (under / "zd-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot make a scratch directory";
        path_ = pattern;
    }
    ~TestTree() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestTree(const TestTree&) = delete;
    TestTree& operator=(const TestTree&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes `text` into the file `name` below the scratch directory.
    std::string write(const std::string& name, const std::string& text) const {
        std::string file = *this / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::string makeDirectory(const std::string& name) const {
        std::string dir = *this / name;
        std::filesystem::create_directories(dir);
        return dir;
    }

    // The names in the tree's top directory.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            result.push_back(entry.path().filename().string());
        return result;
    }

private:
    std::string path_;
};

// Reads a whole file as bytes; empty when it cannot be read.
inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
