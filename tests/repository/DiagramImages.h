// The state images of diagram parts, file versions and diagrams, spelt out
// section by section from the image layout (never made by the generated
// writers), and the reply bytes of a whole-content load built from them.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "orb/ORB_Sequence.h"
#include "repository/CompItemRef.h"
#include "repository/CompLabel.h"
#include "repository/ConnectedNode.h"
#include "repository/Connector.h"
#include "repository/Graph.h"
#include "repository/Node.h"
#include "repository/PropertyValue.h"
#include "repository/Segment.h"
#include "repository/Version.h"
#include "tests/repository/RepositoryTestSupport.h"

namespace diagramImages {

inline uint32_t floatWord(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

inline Bytes floats(std::initializer_list<float> fs) {
    Bytes b;
    for (float f : fs)
        addWord(b, floatWord(f));
    return b;
}

inline Bytes section(const std::string& tag, const Bytes& fields = {}) {
    return record(xdrString(tag) + fields);
}

// "RepositoryObject" with the text and a nil corporate, then the tag of
// "PropertyObject".
inline Bytes propertyObjectSections(const std::string& text) {
    return section("RepositoryObject", xdrString(text) + nilId) + section("PropertyObject");
}

// Every section of a part up to "Component" (included when type is given):
// nil project and system, the diagram given.
inline Bytes partSections(const std::string& text, const OBID& diagram) {
    return propertyObjectSections(text) + section("DiagramPart", nilId + nilId + xdrId(diagram));
}

inline Bytes componentSections(const std::string& text, const std::string& type, const OBID& diagram) {
    return partSections(text, diagram) + section("Component", xdrString(type));
}

inline Bytes nodeImage(const std::string& text, const OBID& diagram, float x, float y, float sizeX,
                       float sizeY) {
    return componentSections(text, "class", diagram) + section("GraphComponent") +
           section("Node", floats({x, y, sizeX, sizeY}));
}

inline Bytes connectedNodeImage(const std::string& text, const OBID& diagram, float x, float y,
                                float sizeX, float sizeY, const OBID& from) {
    return componentSections(text, "note", diagram) + section("GraphComponent") +
           section("ConnectedNode", floats({x, y, sizeX, sizeY}) + xdrId(from));
}

inline Bytes connectorImage(const std::string& text, const OBID& diagram, float width, float endX,
                            float endY, const OBID& to, const OBID& from) {
    return componentSections(text, "association", diagram) +
           section("Connector", floats({width, endX, endY}) + xdrId(to) + xdrId(from));
}

inline Bytes segmentImage(const std::string& text, const OBID& diagram, float startX, float startY,
                          const OBID& connector, const OBID& previous, const OBID& next) {
    return componentSections(text, "", diagram) + section("GraphComponent") +
           section("Segment", floats({startX, startY}) + xdrId(connector) + xdrId(previous) + xdrId(next));
}

inline Bytes rowImage(const std::string& text, const OBID& diagram, float height, const OBID& previous,
                      const OBID& next) {
    return componentSections(text, "", diagram) + section("MatrixComponent") +
           section("Row", floats({height}) + xdrId(previous) + xdrId(next));
}

inline Bytes cellImage(const std::string& text, const OBID& diagram, float width, const OBID& row,
                       const OBID& previous, const OBID& next) {
    return componentSections(text, "", diagram) + section("MatrixComponent") +
           section("Cell", floats({width}) + xdrId(row) + xdrId(previous) + xdrId(next));
}

inline Bytes labelImage(const std::string& text, const OBID& diagram, const std::string& value,
                        const OBID& component) {
    return partSections(text, diagram) +
           section("CompLabel", xdrString("name") + xdrString(value) + xdrId(component));
}

// nameBegin 0, the spaced name's length, initial type "class"; no
// qualifying item, and the qualifying reference given (none by default).
inline Bytes itemRefImage(const std::string& text, const OBID& diagram, uint32_t scope,
                          const OBID& component, const OBID& label, const OBID& item,
                          const OBID& qualifyingRef = OBID()) {
    return partSections(text, diagram) +
           section("CompItemRef", words({0, static_cast<uint32_t>(text.size())}) + xdrString(text) +
                                      words({scope}) + xdrString("class") + xdrId(component) +
                                      xdrId(label) + xdrId(item) + nilId + xdrId(qualifyingRef));
}

inline Bytes propertyValueImage(const std::string& name, const std::string& value, const OBID& object) {
    return section("RepositoryObject", xdrString(name) + nilId) +
           section("PropertyValue", xdrString(name) + xdrString(value) + xdrId(object));
}

// A sequence of bare references: the count, then each identifier.
inline Bytes ids(const std::vector<OBID>& list) {
    Bytes b = words({static_cast<uint32_t>(list.size())});
    for (const OBID& id : list)
        b = b + xdrId(id);
    return b;
}

// A version whose image is loaded, its text and status set by hand.
template <class H> inline H loadedVersion(const OBID& id, const char* text, Version::Status status) {
    H version(id);
    version.proxy()->text = text;
    version.proxy()->status = status;
    version.proxy()->setState(ORB_proxy::loaded);
    return version;
}

// The sections of a controlled object up to its own tag: no actions, no
// rights, no security level.
inline Bytes controlledObjectSections(const std::string& text) {
    return propertyObjectSections(text) + section("Controlled", words({0, 0}) + nilId) +
           section("ControlledObject");
}

// The "Version" section of a version "1" of the object given with the
// status given, without merge links or a base version.
inline Bytes versionStatusSection(uint32_t status, const OBID& object = OBID()) {
    return section("Version", xdrString("1") + xdrString("") + words({status}) + xdrString("") +
                                  words({0, 0, 0}) + xdrString("") + xdrString("") + xdrId(object) +
                                  nilId + nilId);
}

// The sections of a working version "1" of the object given, without merge
// links or a base version.
inline Bytes versionSections(const std::string& text, const OBID& object = OBID()) {
    return controlledObjectSections(text) + versionStatusSection(1, object);
}

// The sections of a file version: a working version "1" of no object, then
// "FileVersion" with inCorporate 0 and the project and file given.
inline Bytes fileVersionSections(const std::string& text, const OBID& project = OBID(),
                                 const OBID& file = OBID()) {
    return versionSections(text) +
           section("FileVersion", words({0}) + xdrId(project) + nilId + xdrId(file) + nilId + nilId + nilId);
}

// A diagram's whole image: its file version's sections, the keeper's tags,
// its own; a graph's adds its tag.
inline Bytes diagramImage(const std::string& text, const OBID& project, bool graph) {
    return fileVersionSections(text, project) + section("ItemFinder") + section("ItemKeeper") +
           section("Diagram") + (graph ? section("Graph") : Bytes());
}

using Element = std::pair<OBID, Bytes>;

// One sequence of a reply: its count and every (reference, image) pair.
inline Bytes references(const std::vector<Element>& elements) {
    Bytes b = words({static_cast<uint32_t>(elements.size())});
    for (const Element& e : elements) {
        // Appended in place: a benchmark's reply holds thousands of parts.
        const Bytes id = xdrId(e.first), image = xdrOpaque(e.second);
        b.insert(b.end(), id.begin(), id.end());
        b.insert(b.end(), image.begin(), image.end());
    }
    return b;
}

} // namespace diagramImages

// The seven sequences a graph's load fills, in the order of its signature.
struct GraphSequences {
    ORB_Sequence<Node> nodes;
    ORB_Sequence<Connector> connectors;
    ORB_Sequence<ConnectedNode> connectedNodes;
    ORB_Sequence<Segment> segments;
    ORB_Sequence<CompLabel> labels;
    ORB_Sequence<CompItemRef> itemRefs;
    ORB_Sequence<PropertyValue> properties;

    int load(Graph_proxy* graph) {
        return graph->loadGraph(nodes, connectors, connectedNodes, segments, labels, itemRefs, properties);
    }
};
