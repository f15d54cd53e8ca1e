// `CompKnowledgeDB`, the process-wide table of the component facts of every
// registered diagram type, keyed by component type name. It exists from the
// first registration on and is never destroyed, nor is anything removed from
// it: diagram components keep pointers to its facts.
#pragma once

#include "context/CompFact.h"
#include "context/FactDictionary.h"
#include "context/NodeConoFact.h"
#include "foundation/String.h"

class CompKnowledgeDB {
public:
    CompKnowledgeDB(const CompKnowledgeDB&) = delete;
    CompKnowledgeDB& operator=(const CompKnowledgeDB&) = delete;

    // Null until the first registration.
    static CompKnowledgeDB* instance;
    // The database, made first when there is none.
    static CompKnowledgeDB& theInstance();

    // The fact stored under `type`, or null (also when there is no
    // database).
    static CompFact* findFact(const String& type);
    // `findFact`, but null unless the fact is of a node kind.
    static NodeConoFact* findNodeFact(const String& type);

    // Stores `fact` under `type`. An existing entry gets the new fact; the
    // replaced one is kept, since components of the diagram type that
    // registered it may still point at it.
    void addFact(const String& type, CompFact* fact);

    const Dictionary<String, CompFact>& facts() const { return facts_; }
    // The facts in slot order.
    DictIter<String, CompFact> factIter() const { return DictIter<String, CompFact>(facts_); }

private:
    CompKnowledgeDB() = default;
    ~CompKnowledgeDB() = default;

    FactDictionary<CompFact> facts_;
    // Answers of `findFact` by a cheap mark of the type: loading asks for
    // the same few types over and over. Any addition forgets them all.
    struct Recent {
        String type;
        CompFact* fact = nullptr;
        bool known = false;
    };
    Recent recent_[8];
};
