/*
 * Supplies the view that answers while none is installed, and picks between it and the installed
 * one. Each fallback method passes its own name to one helper, which posts the error and gives the
 * failure result.
 */
#include "repository/local/ClientContextView.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/String.h"

// Null is a constant initialiser, set before any constructor of a static object runs, so an early
// install is not overwritten.
ClientContextView* ClientContextView::installed_ = nullptr;

namespace {

constexpr int noContext = 112322;

// A question asked before start-up installed the context's view.
int unanswered(const char* question) {
    currentExceptionHandler().add(ERROR, noContext) << String(question);
    return -1;
}

class NoContext final : public ClientContextView {
public:
    int currentLevel() override { return unanswered("currentLevel"); }
    ConfigVersion currentConfig() override {
        // The helper's -1 cannot be returned as a handle, so the nil one stands for failure.
        unanswered("currentConfig");
        return ConfigVersion();
    }
    int refreshLevels() override { return unanswered("refreshLevels"); }
    int roleActivated(const SecurityLevel&, const String&) override { return unanswered("roleActivated"); }
    int roleDeactivated(const SecurityLevel&, const String&) override {
        return unanswered("roleDeactivated");
    }
    int rolesChanged() override { return unanswered("rolesChanged"); }
    int customFileExistsAt(int, const String&, const String&, const String&) override {
        return unanswered("customFileExistsAt");
    }
    int downLoadCustomFile(const String&, const String&, const String&, const PathName&) override {
        return unanswered("downLoadCustomFile");
    }
};

} // namespace

ClientContextView& ClientContextView::current() {
    static NoContext none;
    return installed_ != nullptr ? *installed_ : none;
}
