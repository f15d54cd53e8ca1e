// Every test executable keeps its temporary files in one directory of its
// own, made in TMPDIR as it starts (TMPDIR then names it) and removed with
// everything in it as it ends. A death test's new run of the executable ends
// before its fixtures clean up; what it makes, and what the program under
// test makes, lands there too, so a run leaves TMPDIR as it found it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* inheritedName = "ZIDIRID_TEST_TEMPORARY_ROOT";

class TemporaryRoot {
public:
    TemporaryRoot() {
        const char* inherited = std::getenv(inheritedName);
        const char* current = std::getenv("TMPDIR");
        // A death test's new run: its parent's directory serves, and the
        // parent removes it.
        if (inherited != nullptr && current != nullptr && std::strcmp(inherited, current) == 0)
            return;
        std::error_code failed;
        const std::filesystem::path base = std::filesystem::temp_directory_path(failed);
        std::string pattern = ((failed ? std::filesystem::path("/tmp") : base) / "zd-run-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        path_ = pattern;
        owner_ = ::getpid();
        ::setenv("TMPDIR", path_.c_str(), 1);
        ::setenv(inheritedName, path_.c_str(), 1);
    }
    ~TemporaryRoot() {
        // A forked death test runs this too, and must leave the parent's.
        if (path_.empty() || ::getpid() != owner_)
            return;
        namespace fs = std::filesystem;
        std::error_code ignored;
        // A test that ended early may leave a directory it made read-only.
        for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
             it.increment(ignored))
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                ::chmod(it->path().c_str(), 0700);
        fs::remove_all(path_, ignored);
    }
    TemporaryRoot(const TemporaryRoot&) = delete;
    TemporaryRoot& operator=(const TemporaryRoot&) = delete;

private:
    std::string path_;
    pid_t owner_ = 0;
};

const TemporaryRoot root;

} // namespace
