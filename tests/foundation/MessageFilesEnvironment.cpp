// Every foundation test reads the message texts from the source tree, so that
// messages (the fatal ones of strings included) print their real texts.
#include "MessageTestSupport.h"

#include "foundation/MessageModule.h"

namespace {
class MessageFilesEnvironment : public testing::Environment {
public:
    void SetUp() override { setMessageDirectory(installedMessageDirectory()); }
};

testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new MessageFilesEnvironment);
} // namespace
