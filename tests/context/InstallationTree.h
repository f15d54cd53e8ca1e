// An installation of the test's own in a scratch tree: two roots, "first"
// and "second", each holding etc/x.y with its own text, and a temporary
// directory (TEMP) of its own, so that a test can see any temporary file
// left behind (the peer's scratch directory lands there too). The previous
// roots and TEMP come back when it ends.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "foundation/CVList.h"
#include "foundation/K5_PathName.h"
#include "foundation/Location.h"
#include "tests/support/TestTree.h"

class InstallationTree {
public:
    InstallationTree() {
        for (int i = 0; i < installationRoots().count(); ++i)
            savedRoots_.append(new Location(*installationRoots()[i]));
        if (const char* temp = std::getenv("TEMP"))
            savedTemp_ = temp;
        tree.write(root("first", "etc/x.y"), "first root");
        tree.write(root("second", "etc/x.y"), "second root");
        setenv("TEMP", tree.makeDirectory("temp").c_str(), 1);
        useRoots({first(), second()});
    }
    ~InstallationTree() {
        setInstallationRoots(savedRoots_);
        flushInstallationDirCache();
        if (savedTemp_)
            setenv("TEMP", savedTemp_->c_str(), 1);
        else
            unsetenv("TEMP");
    }
    InstallationTree(const InstallationTree&) = delete;
    InstallationTree& operator=(const InstallationTree&) = delete;

    std::string first() const { return tree / "first"; }
    std::string second() const { return tree / "second"; }

    // Makes the directories of `file` below the root and answers the path
    // of the file below the tree.
    std::string root(const std::string& name, const std::string& file) const {
        const std::string path = name + "/" + file;
        tree.makeDirectory(path.substr(0, path.rfind('/')));
        return path;
    }

    void useRoots(const std::vector<std::string>& roots) const {
        CVList<Location> list;
        for (const std::string& dir : roots)
            list.append(new Location(dir.c_str()));
        setInstallationRoots(list);
        flushInstallationDirCache();
    }

    // What the temporary directory holds.
    std::vector<std::string> temporaryFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tree / "temp"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TestTree tree;

private:
    CVList<Location> savedRoots_;
    std::optional<std::string> savedTemp_;
};
