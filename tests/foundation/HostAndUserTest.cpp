// Host identity, user information and the socket error texts.
#include "foundation/K5_Host.h"
#include "foundation/String.h"
#include "foundation/UserInformation.h"
#include "foundation/WinsockErrorText.h"
#include "platform/HostName.h"
#include "platform/UserAccount.h"

#include <gtest/gtest.h>

#include <cstring>

// Checks the host record, the user's name and home directory, and the texts for socket error
// numbers. Values that depend on the machine are worked out from the platform functions or the
// environment, while fixed inputs are compared with literals. The tests share no variables and
// need no order among themselves.
TEST(K5_Host, ResolvedNamesAreLowerCasedWithTheirAddress) {
    K5_Host numeric("192.168.1.2");
    // The first part of the dotted address lands in the top byte: 192, 168, 1, 2 are C0, A8, 01,
    // 02.
    EXPECT_EQ(numeric.address, 0xC0A80102u);
    EXPECT_STREQ(numeric.name, "192.168.1.2");

    K5_Host local("LocalHost");
    EXPECT_EQ(local.address, 0x7F000001u);
    EXPECT_STREQ(local.name, "localhost");

    // A null name gives a record with address 0 and a null name, so code that reads name has to
    // allow for null.
    K5_Host unreadable(nullptr);
    EXPECT_EQ(unreadable.address, 0u);
    EXPECT_EQ(unreadable.name, nullptr);
}

TEST(K5_Host, ThisMachineAndCopies) {
    K5_Host host;
    ASSERT_NE(host.name, nullptr);
    // Looking up the name the record itself holds gives the expected address without tying the
    // test to one machine.
    std::optional<std::uint32_t> expected = platform::firstIPv4Address(host.name);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(host.address, *expected);

    K5_Host copy(host);
    // The pointers must differ while the texts agree: a copy holds its own characters, so it does
    // not depend on the original's.
    EXPECT_NE(copy.name, host.name);
    EXPECT_STREQ(copy.name, host.name);
    K5_Host assigned(nullptr);
    assigned = host;
    EXPECT_STREQ(assigned.name, host.name);
    EXPECT_EQ(assigned.address, host.address);
    const K5_Host& self = assigned; // a self-assignment, meant
    // An assignment that dropped the old name before copying the new one would lose the text here.
    assigned = self;
    EXPECT_STREQ(assigned.name, host.name);
}

TEST(UserInformation, NamesAndHome) {
    std::optional<std::string> account = platform::currentUserName();
    String expected = account ? String(account->c_str()) : String("nobody");
    // The account name may contain capitals, but currentUserName answers in lower case.
    expected.toLower();
    EXPECT_EQ(currentUserName(), expected);
    EXPECT_EQ(currentRealName(), currentUserName());
    EXPECT_STREQ(superUserName(), "administrator");
}

// The home directory is computed once per process, so only the environment
// this test process started with can be checked.
TEST(UserInformation, HomeComesFromDriveAndPathElseHome) {
    const char* drive = std::getenv("HOMEDRIVE");
    const char* path = std::getenv("HOMEPATH");
    const char* home = std::getenv("HOME");
    // Drive and path count only as a pair. With just one of them set, HOME is used, and without
    // HOME the result is empty.
    std::string expected = drive && path ? std::string(drive) + path : home ? home : "";
    EXPECT_STREQ(currentHomeDirectory().chars(), expected.c_str());
}

TEST(WinsockErrorText, KnownNumbersKeepTheirTextsOthersHaveNone) {
    EXPECT_STREQ(winsockErrorText(10061), "Connection refused");
    EXPECT_STREQ(winsockErrorText(10004), "Interrupted system call");
    EXPECT_STREQ(winsockErrorText(10047), "Address famaly not supported by protocol famaly");
    EXPECT_STREQ(winsockErrorText(11004), "No data record of requested type");
    // These lie outside the table or in its gaps: 10005 follows the known 10004, and 11005 follows
    // the known 11004.
    for (int number : {0, 10000, 10005, 10072, 11000, 11005, -1})
        EXPECT_EQ(winsockErrorText(number), nullptr) << number;
}
