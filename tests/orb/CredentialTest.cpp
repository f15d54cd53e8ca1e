// The client credential: its body, its renewal and what reply verifiers do.
#include "tests/orb/BrokerTestSupport.h"

#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/UserInformation.h"
#include "platform/ProcessInfo.h"

namespace {

using Credentials = BrokerTest;

// Returns a copy, so the bytes can still be compared after a renewal has replaced the credential's
// body.
Bytes bodyOf(const OpaqueAuth& auth) {
    return Bytes(auth.body, auth.body + auth.length);
}

TEST_F(Credentials, TheFullCredentialBody) {
    AuthORB_parms parms;
    fixedCredential(parms);
    OpaqueAuth auth;
    ASSERT_EQ(parms.encode(auth), 0);
    EXPECT_EQ(auth.flavor, 0x204F5242);
    // Three numbers of 4 bytes make 12. The strings "abc" and "user" each take a 4-byte length and
    // 4 bytes of text, padding included, which adds 16.
    EXPECT_EQ(auth.length, 28u);
    EXPECT_EQ(bodyOf(auth), fixedCredentialBody());

    AuthORB_parms decoded;
    ASSERT_EQ(decoded.decode(auth.body, auth.length), 0);
    EXPECT_EQ(decoded.time, 1000000000);
    EXPECT_EQ(decoded.processId, 200);
    EXPECT_EQ(decoded.host, "abc");
    EXPECT_EQ(decoded.user, "user");
    // The first 20 bytes end just behind the host (12 + 8), so the user's string is missing and
    // decoding fails.
    EXPECT_EQ(decoded.decode(auth.body, 20), -1);
}

TEST_F(Credentials, TheFieldsOfThisProcess) {
    globalEnvironment().set("K5_parent_pid", "4242", K5_PW);
    AuthORB_parms parms;
    parms.collect();
    EXPECT_EQ(parms.processId, static_cast<int32_t>(platform::processId()));
    // The parent's process number comes from the environment variable. The variable is shared by
    // the whole process, so the test sets it to 0 when done.
    EXPECT_EQ(parms.parentProcessId, 4242);
    EXPECT_EQ(parms.user, currentUserName());
    EXPECT_GT(parms.host.length(), 0u);
    EXPECT_GT(parms.time, 1000000000);
    globalEnvironment().set("K5_parent_pid", "0", K5_PW);
}

TEST_F(Credentials, AConnectionStartsWithTheFullCredentialAndANullVerifier) {
    ClientAuth auth;
    EXPECT_TRUE(auth.ready());
    EXPECT_EQ(auth.credential.flavor, OpaqueAuth::clientFlavor);
    EXPECT_EQ(bodyOf(auth.credential), fixedCredentialBody());
    EXPECT_EQ(auth.verifier.flavor, 0);
    EXPECT_EQ(auth.verifier.length, 0u);
}

TEST_F(Credentials, WhatVerifiersDo) {
    ClientAuth auth;
    OpaqueAuth none;
    EXPECT_EQ(auth.acceptVerifier(none), 0);
    EXPECT_EQ(auth.credential.flavor, OpaqueAuth::clientFlavor);

    OpaqueAuth odd;
    odd.setBody(7, "zz", 2);
    // The refusal changes nothing in the credential, but the verifier's body is released in this
    // case too.
    EXPECT_EQ(auth.acceptVerifier(odd), 6);
    EXPECT_EQ(numbers(), std::vector<int>{120007});
    EXPECT_EQ(odd.body, nullptr);
    EXPECT_EQ(bodyOf(auth.credential), fixedCredentialBody());

    OpaqueAuth shortOne;
    shortOne.setBody(2, "token", 5);
    // Flavour 2 makes the verifier's body the new credential, under the same flavour, until
    // renew() builds the full one again.
    EXPECT_EQ(auth.acceptVerifier(shortOne), 0);
    EXPECT_EQ(auth.credential.flavor, 2);
    EXPECT_EQ(bodyOf(auth.credential), (Bytes{'t', 'o', 'k', 'e', 'n'}));

    EXPECT_EQ(auth.renew(), 0);
    EXPECT_EQ(auth.credential.flavor, OpaqueAuth::clientFlavor);
    EXPECT_EQ(bodyOf(auth.credential), fixedCredentialBody());
}

void noHost(AuthORB_parms& parms) {
    fixedCredential(parms);
    parms.host = String();
}

void longUser(AuthORB_parms& parms) {
    fixedCredential(parms);
    // The 385 characters are padded to 388. With the length word, the host and the numbers that
    // makes 388 + 4 + 8 + 12 = 412 bytes, over the limit of 400.
    parms.user = String('u', 385);
}

void longestUser(AuthORB_parms& parms) {
    fixedCredential(parms);
    // 12 bytes of numbers, 8 for the host: 380 left for the user's string.
    parms.user = String('u', 376);
}

TEST_F(Credentials, ACredentialIsNeverSentIncomplete) {
    const struct {
        const char* title;
        CredentialSource source;
        bool ready;
        std::vector<int> messages;
    } cases[] = {
        {"no host name", noHost, false, {120074}},
        {"names too long for 400 bytes", longUser, false, {120075}},
        {"names that just fit", longestUser, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        handler.clear();
        setCredentialSource(c.source);
        ClientAuth auth;
        EXPECT_EQ(auth.ready(), c.ready);
        EXPECT_EQ(numbers(), c.messages);
        // A credential that failed has length 0, so no half-written body is left behind. The
        // longest one that fits uses all 400 bytes.
        EXPECT_EQ(auth.credential.length, c.ready ? 400u : 0u);
    }
    setCredentialSource(fixedCredential);
}

} // namespace
