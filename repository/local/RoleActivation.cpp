// The activation and deactivation of a role at a security level: the
// repository records the choice, and the client context records it too,
// since it works out the effective roles from its own tables. When the
// context cannot follow, the repository's change stays; the message says
// which role, user and level are out of step.
#include "foundation/ExceptionHandler.h"
#include "repository/Corporate.h"
#include "repository/SecurityLevel.h"
#include "repository/User.h"
#include "repository/local/ClientContextView.h"
#include "repository/local/LocalPaths.h"

namespace {

// The role as the messages name it (the text of 112053).
String roleDescription(const String& role) {
    Message description(MESSAGE, 112053);
    description << role;
    return description.text();
}

// ERROR `number`: the role's description, the current user's text, the
// level's text; -1. A corporate asks itself for the user: it has no
// corporate of its own.
int refused(SecurityLevel_proxy& level, int number, const String& role) {
    level.guardAccess();
    Corporate corporate = level.corporate;
    if (corporate.isNil())
        if (auto* self = dynamic_cast<Corporate_proxy*>(&level))
            corporate = Corporate(self);
    String userText;
    if (!corporate.isNil()) {
        const User user = corporate->currentUser();
        if (!user.isNil()) {
            user.proxy()->guardAccess();
            userText = user.proxy()->text;
        }
    }
    currentExceptionHandler().add(ERROR, number) << roleDescription(role) << userText << level.text;
    return -1;
}

// The remote choice `stub`: 0 when the repository made it. A refusal
// without a message of its own gets ERROR `number` (the role's description,
// the level's text), so that the failure says what was refused.
template <class Stub>
int chosenRemotely(SecurityLevel_proxy& level, const String& role, int number, Stub stub) {
    const MessageMark mark;
    if (stub() != -1)
        return 0;
    if (!mark.anyErrorSince()) {
        level.guardAccess();
        currentExceptionHandler().add(ERROR, number) << roleDescription(role) << level.text;
    }
    return -1;
}

} // namespace

int SecurityLevel_proxy::activate(const String& role) {
    if (chosenRemotely(*this, role, 112121, [&] { return activateStub(role); }) == -1)
        return -1;
    if (ClientContextView::current().roleActivated(SecurityLevel(this), role) != -1)
        return 0;
    return refused(*this, 112120, role);
}

int SecurityLevel_proxy::deactivate(const String& role) {
    if (chosenRemotely(*this, role, 112136, [&] { return deactivateStub(role); }) == -1)
        return -1;
    if (ClientContextView::current().roleDeactivated(SecurityLevel(this), role) != -1)
        return 0;
    return refused(*this, 112135, role);
}
