// An output file written beside its target and put in the target's place
// only when complete: a failure, or an output given up, leaves an existing
// target as it was and creates none that did not exist.
#pragma once

#include <fstream>
#include <string>

class OutputBeside {
public:
    // Creates the new file in the target's directory; `isOpen` tells
    // whether that worked.
    explicit OutputBeside(const std::string& target);
    // Removes the new file unless it was put in place.
    ~OutputBeside();
    OutputBeside(const OutputBeside&) = delete;
    OutputBeside& operator=(const OutputBeside&) = delete;

    bool isOpen() const { return stream.is_open(); }
    std::ostream& out() { return stream; }
    // Closes the new file and renames it over the target, with the target's
    // permission bits, or those of a new file; false when that fails.
    bool commit();

private:
    std::string target;
    std::string temporary;
    std::ofstream stream;
    bool committed = false;
};
