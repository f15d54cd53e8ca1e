// The file helpers' messages go to the current exception handler.
#include "foundation/FileErrorPosting.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/LocalNames.h"
#include "foundation/Message.h"
#include "platform/DirectoryLock.h"
#include "platform/SystemError.h"

namespace file_errors {

void postSystemError(int error) {
    platform::setLastSystemError(error);
    currentExceptionHandler().add(systemErrorMessage());
}

Message& postError(int number) {
    return currentExceptionHandler().add(ERROR, number);
}

// The paths are local names: shown as the person wrote them.
void postError(int number, const char* first) {
    postError(number) << shownLocalName(first);
}

void postError(int number, const char* first, const char* second) {
    postError(number) << shownLocalName(first) << shownLocalName(second);
}

// The notice of a wait, as the broker's calls say theirs.
void tellStillWaitingForLock(const char* folder) {
    Message notice(MESSAGE, 11047);
    notice << shownLocalName(folder);
    notice.print();
}

void postLockNotTaken(const char* folder) {
    postError(11048) << shownLocalName(folder)
                     << platform::DirectoryLock::periodMilliseconds() *
                            static_cast<long>(platform::DirectoryLock::waitingPeriods());
}

} // namespace file_errors
