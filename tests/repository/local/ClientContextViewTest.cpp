// The repository's view of the client context before start-up installed
// it: every question fails and says which it was, instead of answering as a
// context at no level.
#include "repository/local/ClientContextView.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/PathName.h"
#include "foundation/String.h"
#include "tests/context/FreshProcess.h"

#include <functional>
#include <string>

namespace {

// Asks the view that current() hands out after a null install all eight questions of the table. An
// answer must be -1 and leave exactly one message, number 112322, with the question's name in its
// text. Faults are collected in one string, so a question that fails does not stop the later ones
// from being asked.
TEST(ClientContextView, WithoutAnInstalledViewEveryQuestionFailsWithItsName) {
    expectInFreshProcess([] {
        std::string faults;
        // Must come before current(), so that the reference taken next is the one handed out when
        // no view is installed.
        ClientContextView::install(nullptr);
        ClientContextView& view = ClientContextView::current();
        const struct {
            const char* question;
            // Brings the different answers to one int; currentConfig returns an object, so a nil
            // one is turned into -1.
            std::function<int()> ask;
        } cases[] = {
            {"currentLevel", [&] { return view.currentLevel(); }},
            {"currentConfig", [&] { return view.currentConfig().isNil() ? -1 : 0; }},
            {"refreshLevels", [&] { return view.refreshLevels(); }},
            {"roleActivated", [&] { return view.roleActivated(SecurityLevel(), String("r")); }},
            {"roleDeactivated", [&] { return view.roleDeactivated(SecurityLevel(), String("r")); }},
            {"rolesChanged", [&] { return view.rolesChanged(); }},
            {"customFileExistsAt", [&] { return view.customFileExistsAt(1, String("n"), String("t"), String()); }},
            {"downLoadCustomFile",
             [&] { return view.downLoadCustomFile(String("n"), String("t"), String(), PathName("/tmp/x")); }},
        };
        for (const auto& c : cases) {
            ExceptionHandler& handler = currentExceptionHandler();
            // Without this the count and handler[0] below would take in the previous question's
            // message.
            handler.clear();
            if (c.ask() != -1)
                faults += std::string(c.question) + " answered; ";
            // The count is tested first, so handler[0] is read only when there is exactly one
            // message.
            if (handler.count() != 1 || handler[0]->number() != 112322 ||
                std::string(handler[0]->text().chars()).find(c.question) == std::string::npos)
                faults += std::string(c.question) + " posted no 112322 naming it; ";
        }
        return faults;
    });
}

} // namespace
