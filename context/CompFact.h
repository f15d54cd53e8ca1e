// `CompFact`, the fact of one component type of the diagram vocabulary: its
// kind, the type that belongs with it, the diagram type that registered it and
// the facts of its labels. Node types have a `NodeConoFact`.
#pragma once

#include "context/FactDictionary.h"
#include "context/LabelFact.h"
#include "foundation/String.h"

#include <cstdint>

// The kinds of component.
enum CompKind : int32_t {
    compNode = 1,
    compJunctionNode = 2, // connectors of its partner type meet here
    compFlowVertex = 3,   // flows of its partner type split or join here
    compConnector = 4,
    compJunctionConnector = 5, // ends at a junction node of its partner type
    compFlow = 6,              // between flow vertices of its partner type
    compAttachedNode = 7,      // placed on or in another component
    compSegmentVertex = 8,     // the fact "Vertex" of every connector segment
    compMatrixRow = 9,
    compMatrixRowPart = 10,
};

// Kinds 1, 2, 3 and 7, whose facts are `NodeConoFact`s.
inline bool isNodeKind(int32_t kind) {
    return kind == compNode || kind == compJunctionNode || kind == compFlowVertex ||
           kind == compAttachedNode;
}

class CompFact {
public:
    CompFact() = default;
    virtual ~CompFact();

    // Stores `fact` under its type. An existing entry gets the new fact; the
    // replaced one is not deleted before this fact, since labels may still
    // point at it.
    void addLabelFact(LabelFact* fact);
    // The label facts in slot order, which is not the order they were added.
    DictIter<String, LabelFact> labelFactIter() const {
        return DictIter<String, LabelFact>(labelFacts);
    }
    // The long name of `type`, or the empty text.
    String longName() const;

    // Component type name, the key in the database.
    String type;
    // The connector type meeting at a junction node or flow vertex, or the
    // node type at the end of a junction connector or flow; else empty.
    String partnerType;
    int32_t kind = 0;
    // The file type code of the diagram type that registered the fact;
    // empty for "Vertex", which every diagram type shares.
    String diagramType;
    // Keyed by label type name.
    FactDictionary<LabelFact> labelFacts;
};
