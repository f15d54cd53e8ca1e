// The component knowledge database.
#include "context/CompKnowledgeDB.h"

CompKnowledgeDB* CompKnowledgeDB::instance = nullptr;

CompKnowledgeDB& CompKnowledgeDB::theInstance() {
    if (!instance)
        instance = new CompKnowledgeDB;
    return *instance;
}

CompFact* CompKnowledgeDB::findFact(const String& type) {
    return instance ? instance->facts_.find(type) : nullptr;
}

NodeConoFact* CompKnowledgeDB::findNodeFact(const String& type) {
    CompFact* fact = findFact(type);
    // A fact of a node kind that someone added as a plain CompFact is no
    // node fact either.
    return fact && isNodeKind(fact->kind) ? dynamic_cast<NodeConoFact*>(fact) : nullptr;
}

void CompKnowledgeDB::addFact(const String& type, CompFact* fact) {
    facts_.add(type, fact);
}
