#include "repository/local/ClientSide.h"

// Constant initialisation comes before dynamic, so a static object that installs itself is not
// reset to null here.
ClientSide* ClientSide::installed_ = nullptr;

namespace {

class NoLevel final : public ClientSide {
public:
    int currentLevel() override { return 0; }
    ConfigVersion currentConfig() override { return ConfigVersion(); }
    int refreshLevels() override { return 0; }
    int roleActivated(const SecurityLevel&, const String&) override { return 0; }
    int roleDeactivated(const SecurityLevel&, const String&) override { return 0; }
    int rolesChanged() override { return 0; }
    int customFileExistsAt(int, const String&, const String&, const String&) override { return 0; }
    int downLoadCustomFile(const String&, const String&, const String&, const PathName&) override {
        // Unlike the zeros above, this fails: no file was fetched.
        return -1;
    }
};

} // namespace

ClientSide& ClientSide::current() {
    static NoLevel noLevel;
    return installed_ != nullptr ? *installed_ : noLevel;
}
