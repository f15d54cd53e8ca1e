// The tests read the message texts from the source tree, so that the
// messages they post (the fatal ones of strings included) carry their real
// texts and parameters.
#include <gtest/gtest.h>

#include "foundation/MessageModule.h"

namespace {
class MessageFilesEnvironment : public testing::Environment {
public:
    void SetUp() override { setMessageDirectory(ZIDIRID_SOURCE_DIR "/etc/message"); }
};

testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new MessageFilesEnvironment);
} // namespace
