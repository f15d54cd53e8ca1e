// The wrappers of remote objects: their names, their classes, the one
// wrapper per object and the nil wrapper, their constructors and the four
// methods of "TclORB_Object".
#include "tests/orb/OrbTclFixture.h"

#include "orb/ORB_object.h"
#include "orb/RemoteFile.h"
#include "orb/tcl/RemoteFile_tcl.h"
#include "orb/tcl/TclORB_Object.h"
#include "orb/tcl/TclReferenceHelpers.h"
#include "orb/tcl/TclResultHelpers.h"
#include "script/GarbageCollector.h"
#include "script/TclClass.h"

namespace {

class TclORB_ObjectTest : public OrbTclFixture<BrokerTest> {
protected:
    // "Thing" has no proxy factory and no Tcl class; "RemoteFile" has both.
    static OBID thing(uint32_t counter = 1) { return makeId("Thing", counter); }
    static OBID file(uint32_t counter = 1) { return makeId("RemoteFile", counter); }
    static std::string text(const OBID& id) { return id.text().chars(); }
    static std::string nameOf(const OBID& id) { return std::string("@").append(text(id)).append("&"); }

    std::string wrapperOf(const OBID& id, TclClass* defaultClass = TclORB_Object::tclClass()) {
        return getObjectWrapperName(ORB_object(id), defaultClass).chars();
    }
    std::string classOf(const std::string& name) {
        TclObject* object = TclObject::find(name.c_str(), false);
        return object && object->objectClass() ? object->objectClass()->name() : "<none>";
    }

    const std::string nilName = nameOf(nilOBID());
};

TEST_F(TclORB_ObjectTest, OneObjectHasOneWrapperOfItsName) {
    const std::string first = wrapperOf(thing());
    EXPECT_EQ(first, nameOf(thing()));
    TclObject* wrapper = TclObject::find(first.c_str(), false);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_TRUE(wrapper->isCollectable());
    EXPECT_EQ(wrapperOf(thing()), first);
    EXPECT_EQ(TclObject::find(first.c_str(), false), wrapper);
    EXPECT_EQ(ok(first + " isSame " + wrapperOf(thing())), "1");
    EXPECT_EQ(ok(first + " isSame " + wrapperOf(thing(2))), "0");
    EXPECT_EQ(ok(first + " identity"), text(thing()));
    EXPECT_EQ(ok(first + " ORB_class"), "Thing");
    EXPECT_EQ(ok(first + " isNil"), "0");
    // Scripts cannot delete it; the collector can.
    EXPECT_EQ(fails(first + " delete"), (std::vector<int>{210012}));
}

TEST_F(TclORB_ObjectTest, AWrapperHoldsItsProxyUntilItIsDestroyed) {
    const std::string name = wrapperOf(file(7));
    ASSERT_NE(findCachedProxy(file(7)), nullptr) << "the wrapper keeps the proxy";
    TclObject::destroy(TclObject::find(name.c_str(), false));
    EXPECT_EQ(findCachedProxy(file(7)), nullptr) << "its reference was the last";
    EXPECT_FALSE(commandExists(name));
    EXPECT_EQ(wrapperOf(file(7)), name) << "the next result makes it anew";
}

TEST_F(TclORB_ObjectTest, TheCollectorTakesUnnamedWrappersAndNeverTheNilOne) {
    const std::string kept = wrapperOf(file(1));
    const std::string dropped = wrapperOf(file(2));
    const std::string nil = wrapperOf(OBID());
    ok("set keep " + kept);
    Tcl_ResetResult(interp);
    GarbageCollector::instance.collect();
    EXPECT_TRUE(commandExists(kept));
    EXPECT_FALSE(commandExists(dropped));
    EXPECT_EQ(findCachedProxy(file(2)), nullptr) << "its proxy went with it";
    EXPECT_NE(findCachedProxy(file(1)), nullptr);
    EXPECT_TRUE(commandExists(nil));
}

TEST_F(TclORB_ObjectTest, TheWrapperClassFollowsTheObjectsOwnClassName) {
    struct Case {
        OBID id;
        TclClass* defaultClass;
        std::string cls;
    } cases[] = {
        {file(), TclORB_Object::tclClass(), "RemoteFile"},
        {file(2), RemoteFile_tcl::tclClass(), "RemoteFile"},
        {thing(), RemoteFile_tcl::tclClass(), "<none>"}, // a Thing is no RemoteFile
        {thing(2), TclORB_Object::tclClass(), "TclORB_Object"},
        // A host class that is no wrapper class is never picked by the name
        // a server sends.
        {makeId("List", 3), TclORB_Object::tclClass(), "TclORB_Object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.className.chars());
        const std::string name = wrapperOf(c.id, c.defaultClass);
        EXPECT_EQ(name, c.cls == "<none>" ? nilName : nameOf(c.id));
        EXPECT_EQ(classOf(nameOf(c.id)), c.cls);
        handler.clear();
    }
    // A reused wrapper keeps the class it was made with.
    ok("TclORB_Object new " + text(file(3)));
    EXPECT_EQ(classOf(wrapperOf(file(3))), "TclORB_Object");
}

TEST_F(TclORB_ObjectTest, WhatCannotBeWrappedGivesTheNilWrapper) {
    // A default class without constructor, and one whose constructor fails
    // (a Thing is no RemoteFile): the nil wrapper's name, the constructor's
    // message left on the handler; a method result fails with it.
    auto* noConstructor = new TclClass("NoConstructor", nullptr, nullptr, nullptr);
    EXPECT_EQ(wrapperOf(thing(), noConstructor), nilName);
    EXPECT_EQ(handler.count(), 0);
    EXPECT_FALSE(commandExists(nameOf(thing())));
    EXPECT_EQ(returnObject(ORB_object(thing(4)), RemoteFile_tcl::tclClass()), 1);
    EXPECT_EQ(numbers(), (std::vector<int>{210037}));
    EXPECT_EQ(wrapperOf(OBID()), nilName);
}

TEST_F(TclORB_ObjectTest, TheNilWrapper) {
    EXPECT_EQ(wrapperOf(OBID()), nilName);
    EXPECT_EQ(ok(nilName + " isNil"), "1");
    EXPECT_EQ(ok(nilName + " ORB_class"), "");
    EXPECT_EQ(ok(nilName + " identity"), nilOBID().text().chars());
    EXPECT_EQ(classOf(nilName), "TclORB_Object");
    EXPECT_FALSE(TclObject::find(nilName.c_str(), false)->isCollectable());
    // Deleted, or renamed away, it comes back on its next use.
    ok(nilName + " delete");
    EXPECT_FALSE(commandExists(nilName));
    EXPECT_EQ(wrapperOf(OBID()), nilName);
    EXPECT_EQ(ok(nilName + " isNil"), "1");
    ok("rename " + nilName + " gone");
    EXPECT_EQ(wrapperOf(OBID()), nilName);
    EXPECT_EQ(ok(nilName + " isNil"), "1");
}

TEST_F(TclORB_ObjectTest, TheConstructorOfTclORB_Object) {
    struct Case {
        std::string words;
        std::vector<int> errors;
    } cases[] = {
        {"not-an-identifier", {113001, 120015}},
        {text(nilOBID()), {113001}},
        {text(thing()) + " extra", {210023}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(fails("TclORB_Object new " + c.words), c.errors);
    }
    const std::string made = ok("TclORB_Object new " + text(thing()));
    EXPECT_EQ(made, nameOf(thing()));
    EXPECT_EQ(classOf(made), "TclORB_Object");
    // A second "new" answers the same wrapper: the first is not cut off.
    TclObject* first = TclObject::find(made.c_str(), false);
    EXPECT_EQ(ok("TclORB_Object new " + text(thing())), made);
    EXPECT_EQ(TclObject::find(made.c_str(), false), first);
    EXPECT_EQ(wrapperOf(thing()), made);
}

TEST_F(TclORB_ObjectTest, TheConstructorOfAnInterfaceClass) {
    EXPECT_EQ(fails("RemoteFile new " + text(thing())), (std::vector<int>{210037}));
    EXPECT_NE(errorTriples()[0][2].find(text(thing())), std::string::npos);
    EXPECT_FALSE(commandExists(nameOf(thing())));
    EXPECT_EQ(fails("RemoteFile new"), (std::vector<int>{210023}));
    EXPECT_NE(errorTriples()[0][2].find("Class"), std::string::npos) << errorTriples()[0][2];
    EXPECT_EQ(fails("RemoteFile new " + text(nilOBID())), (std::vector<int>{113001}));
    EXPECT_EQ(fails("RemoteFile new junk"), (std::vector<int>{113001, 120015}));
    const std::string made = ok("RemoteFile new " + text(file()));
    EXPECT_EQ(made, nameOf(file()));
    EXPECT_EQ(classOf(made), "RemoteFile");
    EXPECT_EQ(ok("RemoteFile new " + text(file())), made);
    EXPECT_EQ(ok(made + " ORB_class"), "RemoteFile");
}

TEST_F(TclORB_ObjectTest, MethodsCheckTheirWordsAndTheirObjects) {
    const std::string wrapper = wrapperOf(thing());
    ok("Object new plain");
    struct Case {
        std::string script;
        std::vector<int> errors;
    } cases[] = {
        {wrapper + " identity x", {210023}},   {wrapper + " isNil x", {210023}},
        {wrapper + " ORB_class x", {210023}},  {wrapper + " isSame", {210023}},
        {wrapper + " isSame plain", {210037}}, {wrapper + " isSame nobody", {210036}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(fails(c.script), c.errors);
    }
    // A plain object is no wrapper, whichever helper asks.
    ORB_object reference;
    TclObject* plain = TclObject::find("plain", false);
    EXPECT_EQ(TclORB_Object::referenceOf(plain, reference), 1);
    EXPECT_EQ(getObjectReference(plain, reference), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{210037, 210037}));
    EXPECT_NE(textOf(0).find("TclORB_Object"), std::string::npos);
    EXPECT_NE(textOf(1).find("TclORB_object"), std::string::npos);
    handler.clear();
    EXPECT_EQ(getObjectReference(TclObject::find(wrapper.c_str(), false), reference), 0);
    EXPECT_TRUE(reference == ORB_object(thing()));
}

TEST_F(TclORB_ObjectTest, IdentifierTexts) {
    OBID id;
    EXPECT_EQ(parseObjectId(text(file(3)).c_str(), id), 0);
    EXPECT_EQ(id, file(3));
    EXPECT_EQ(parseObjectId("junk", id), -1);
    EXPECT_EQ(id, file(3)) << "unchanged";
    EXPECT_EQ(numbers(), (std::vector<int>{120015}));
    handler.clear();
    ORB_object reference;
    TclObject* receiver = TclObject::find("RemoteFile", false);
    EXPECT_EQ(parseObjectReference(receiver, text(file(3)).c_str(), reference), 0);
    EXPECT_EQ(reference.proxy()->obid(), file(3));
    EXPECT_EQ(parseObjectReference(receiver, text(nilOBID()).c_str(), reference), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{113001}));
    EXPECT_NE(textOf(0).find("RemoteFile"), std::string::npos);
    handler.clear();
    // A text the system's Windows-1252 cannot hold is refused, not looked up.
    EXPECT_EQ(parseObjectId("X\u4E2D", id), -1);
    EXPECT_EQ(id, file(3)) << "unchanged";
    EXPECT_EQ(parseObjectReference(receiver, "X\u4E2D", reference), -1);
    EXPECT_EQ(numbers(), (std::vector<int>{210099, 210099}));
}

TEST_F(TclORB_ObjectTest, AnInterfaceMethodOnTheNilWrapperFailsWithAMessage) {
    // No script can give a wrapper of an interface class the nil reference
    // (the constructors refuse it, and native classes cannot be promoted
    // into each other); native code could.
    auto* odd = new RemoteFile_tcl(RemoteFile_tcl::tclClass(), ORB_object());
    EXPECT_EQ(fails(std::string(odd->name()) + " upLoad somewhere"), (std::vector<int>{210037}));
    EXPECT_EQ(ok(std::string(odd->name()) + " isNil"), "1");
    TclObject::destroy(odd);
    // It had taken the nil wrapper's name; the nil wrapper comes back.
    EXPECT_EQ(ok(wrapperOf(OBID()) + " isNil"), "1");
    EXPECT_EQ(classOf(nilName), "TclORB_Object");
}

} // namespace
