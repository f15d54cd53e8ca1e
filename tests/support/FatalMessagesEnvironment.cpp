// The tests' programs post the foundation's fatal errors as messages, as
// the program's start-up makes them do.
#include <gtest/gtest.h>

#include "foundation/ExceptionHandler.h"

namespace {
class FatalMessagesEnvironment : public testing::Environment {
public:
    void SetUp() override { installFatalMessages(); }
};

testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new FatalMessagesEnvironment);
} // namespace
