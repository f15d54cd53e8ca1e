// The host, user and process facts the broker's identifiers are made of.
#include "platform/HostName.h"
#include "platform/ProcessInfo.h"
#include "platform/UserAccount.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace platform;

TEST(HostName, ResolvesNumericAndLocalNamesToTheirFirstIPv4Address) {
    EXPECT_EQ(firstIPv4Address("192.168.1.2"), 0xC0A80102u);
    EXPECT_EQ(firstIPv4Address("localhost"), 0x7F000001u);
}

TEST(HostName, ThisHostHasANameThatResolves) {
    std::optional<std::string> name = hostName();
    ASSERT_TRUE(name.has_value());
    EXPECT_FALSE(name->empty());
    EXPECT_TRUE(firstIPv4Address(*name).has_value());
}

TEST(UserAccount, NamesComeFromTheUserDatabase) {
    EXPECT_EQ(accountName(0), "root");
    // A user id far above any allocated one has no entry.
    EXPECT_EQ(accountName(3999999999ul), std::nullopt);
    EXPECT_EQ(currentUserName(), accountName(geteuid()));
}

TEST(ProcessInfo, ProcessIdIsThisProcess) {
    EXPECT_EQ(processId(), static_cast<unsigned long>(getpid()));
}
