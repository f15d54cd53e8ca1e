// The replies of a scripted server to the calls of a property editing
// context, spelt out from the image and reply layouts: the properties of a
// diagram "Orders" and the qualifying items of their references.
#pragma once

#include <string>
#include <vector>

#include "tests/repository/DiagramImages.h"

namespace propertyReplies {

using namespace diagramImages;

inline OBID inDiagram(const char* className, uint32_t counter) {
    OBID id = makeId(className, counter);
    id.user2 = 7;
    return id;
}

inline const OBID orders = inDiagram("Graph", 1);
inline const OBID other = inDiagram("Graph", 2);
inline const OBID colour = makeId("PropertyValue", 11), note = makeId("PropertyValue", 12);
inline const OBID customerRef = makeId("PropertyItemRef", 21),
                  orderRef = makeId("PropertyItemRef", 22);
inline const OBID customer = makeId("Item", 31), order = makeId("Item", 32),
                  qualifier = makeId("Item", 33);

// "see " then the two names; the references name them by position.
inline const char* const noteText = "see Customer or Order";

inline Bytes propertyItemRefImage(int nameBegin, int nameLength, const std::string& spaced,
                                  uint32_t itemScope, const OBID& object, const OBID& property) {
    return section("RepositoryObject", xdrString(spaced) + nilId) +
           section("PropertyItemRef",
                   words({static_cast<uint32_t>(nameBegin), static_cast<uint32_t>(nameLength)}) +
                       xdrString(spaced) + words({itemScope}) + xdrString("class") + xdrId(object) +
                       xdrId(property) + nilId);
}

// The reply of a properties load: the result, then both sequences.
inline Bytes loadReply(const std::vector<Element>& values, const std::vector<Element>& refs,
                       uint32_t result = 0) {
    return resultBytes(words({result}) + references(values) + references(refs));
}

inline ScriptedServer::Answer answerResult(uint32_t result, const Bytes& more = {}) {
    return answerOk(resultBytes(words({result}) + more));
}

// A qualifying item as a reply: a bare reference, or nil.
inline ScriptedServer::Answer answerItem(const OBID& item) {
    return answerOk(resultBytes(item.isNil() ? nilId : xdrId(item) + xdrOpaque({})));
}

// A diagram whose image is loaded, its text set by hand.
inline Graph loadedGraph(const OBID& id, const char* text) {
    Graph graph(id);
    graph.proxy()->text = text;
    graph.proxy()->setState(ORB_proxy::loaded);
    return graph;
}

// Orders' two properties, the second holding two references; the first
// reference qualified by an item.
inline void answerOrdersLoad(ScriptedServer& server, const OBID& object = orders) {
    server.then(
        answerOk(loadReply({{colour, propertyValueImage("colour", "red", object)},
                            {note, propertyValueImage("note", noteText, object)}},
                           {{customerRef, propertyItemRefImage(4, 8, "Customer", 3, object, note)},
                            {orderRef, propertyItemRefImage(16, -1, "Order", 4, object, note)}})));
    // Made from the last: the order reference asks first.
    server.then(answerItem(OBID()));
    server.then(answerItem(qualifier));
}

} // namespace propertyReplies
