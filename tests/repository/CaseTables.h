// The case tables that the repository tests share, each case run against a
// server of the test: a call that refuses a nil handle, a call with the bytes
// it goes out with and what it gives when it fails, an image with the fields
// it fills.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/repository/RepositoryTestSupport.h"

// The proxy as the class its image case is about; a test failure and null
// when it is not one.
template <class P> P* as(ORB_proxy* p) {
    P* typed = dynamic_cast<P*>(p);
    EXPECT_NE(typed, nullptr);
    return typed;
}

// A handle result as a call table's number: 0 for nil, 1 for an object.
template <class H> int nilIsZero(const H& h) {
    return h.isNil() ? 0 : 1;
}

inline void expectId(const ORB_proxy* p, const OBID& id) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->obid(), id);
}

class CaseTables : public RepositoryTest {
protected:
    struct NilCase {
        const char* name;
        // Makes the call; true when the preset came back.
        std::function<bool()> call;
        const char* refused;
    };

    // The preset, and 120039 naming the refused parameter, once (of two nil
    // handles only the first is named), before the broker's own 120018.
    void expectRefused(const NilCase& c) {
        SCOPED_TRACE(c.name);
        handler.clear();
        EXPECT_TRUE(c.call());
        const std::vector<Posted> got = posted();
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(std::vector<Posted>(got.begin(), got.begin() + 2),
                  (std::vector<Posted>{{ERROR, 120039}, {ERROR, 120018}}));
        const std::vector<int> all = numbers();
        EXPECT_EQ(std::count(all.begin(), all.end(), 120039), 1);
        EXPECT_NE(textOf(0).find(std::string("\"") + c.refused + "\""), std::string::npos)
            << textOf(0);
    }

    // Every case refused; their server receives nothing.
    template <size_t N> void expectEachRefused(const NilCase (&cases)[N]) {
        ScriptedServer server;
        serve(server);
        for (const NilCase& c : cases)
            expectRefused(c);
        EXPECT_TRUE(server.calls.empty());
    }

    struct CallCase {
        const char* name;
        const char* className;
        std::function<int(const OBID&)> call;
        // The reply's result.
        Bytes result;
        int answered;
        int failed;
        uint32_t index;
        const char* interface;
        Bytes arguments;
        const char* signature;
    };

    // On an object of its own server (the nth case's): the one call goes out
    // under its index and gives what the server answers; once the server
    // cannot be reached, the failure result, with 120048 naming the
    // interface and the signature.
    void expectCall(const CallCase& c, uint32_t n) {
        SCOPED_TRACE(c.name);
        handler.clear();
        ScriptedServer server;
        TestImplementation* imp = serve(server, 0x00050001 + n);
        server.then(answerOk(resultBytes(c.result)));
        const OBID id = makeId(c.className, n, 0x00050001 + n);
        EXPECT_EQ(c.call(id), c.answered);
        ASSERT_EQ(server.calls.size(), 1u);
        EXPECT_TRUE(
            endsWith(recordBody(server.calls[0]), callTail(c.index, c.interface, c.arguments)));
        EXPECT_TRUE(posted().empty());

        imp->refuseConnections = true;
        EXPECT_EQ(c.call(id), c.failed);
        const std::vector<int> got = numbers();
        const auto named = std::find(got.begin(), got.end(), 120048);
        ASSERT_NE(named, got.end());
        const std::string text = textOf(static_cast<int>(named - got.begin()));
        EXPECT_NE(text.find(c.interface), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("\"") + c.signature + "\""), std::string::npos) << text;
        EXPECT_EQ(server.calls.size(), 1u);
    }

    template <size_t N> void expectEachCall(const CallCase (&cases)[N]) {
        for (size_t i = 0; i < N; ++i)
            expectCall(cases[i], static_cast<uint32_t>(i + 1));
    }

    struct ImageCase {
        const char* name;
        const char* className;
        Bytes image;
        int state;
        std::vector<int> posted;
        std::function<void(ORB_proxy*)> prepare;
        std::function<void(ORB_proxy*)> check;
        // The section whose tag a 120026 names, when one is posted.
        const char* missing = nullptr;
    };

    static void nothing(ORB_proxy*) {}

    // A proxy of its own server (the nth case's), prepared, reads the image
    // through the accessor guard in one request.
    void expectImage(const ImageCase& c, uint32_t n) {
        SCOPED_TRACE(c.name);
        handler.clear();
        ScriptedServer server;
        serve(server, 0x00050001 + n);
        server.then(answerOk(resultBytes(xdrOpaque(c.image))));
        ORB_object object(makeId(c.className, n, 0x00050001 + n));
        ASSERT_NE(object.proxy(), nullptr);
        c.prepare(object.proxy());
        object->guardAccess();
        EXPECT_EQ(object.proxy()->state(), c.state);
        EXPECT_EQ(numbers(), c.posted);
        if (c.missing != nullptr) {
            EXPECT_NE(textOf(0).find(std::string("\"") + c.missing + "\""), std::string::npos)
                << textOf(0);
        }
        EXPECT_EQ(server.calls.size(), 1u);
        c.check(object.proxy());
    }

    template <size_t N> void expectEachImage(const ImageCase (&cases)[N]) {
        for (size_t i = 0; i < N; ++i)
            expectImage(cases[i], static_cast<uint32_t>(i + 1));
    }
};
