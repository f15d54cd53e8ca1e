// The component knowledge database.
#include "context/CompKnowledgeDB.h"

#include <cstring>

CompKnowledgeDB* CompKnowledgeDB::instance = nullptr;

CompKnowledgeDB& CompKnowledgeDB::theInstance() {
    if (!instance)
        instance = new CompKnowledgeDB;
    return *instance;
}

CompFact* CompKnowledgeDB::findFact(const String& type) {
    if (!instance)
        return nullptr;
    const unsigned n = type.length();
    const char* text = type.chars();
    Recent& slot = instance->recent_[(n * 7 + (n ? text[0] + text[n - 1] : 0)) & 7];
    // The slot holds a reference to its text, so a shared body cannot have
    // changed under it.
    if (slot.known && (slot.type.buffer() == type.buffer() ||
                       (slot.type.length() == n && std::memcmp(slot.type.chars(), text, n) == 0)))
        return slot.fact;
    slot.fact = instance->facts_.find(type);
    slot.type = type;
    slot.known = true;
    return slot.fact;
}

NodeConoFact* CompKnowledgeDB::findNodeFact(const String& type) {
    CompFact* fact = findFact(type);
    // A fact of a node kind that someone added as a plain CompFact is no
    // node fact either.
    return fact && isNodeKind(fact->kind) ? dynamic_cast<NodeConoFact*>(fact) : nullptr;
}

void CompKnowledgeDB::addFact(const String& type, CompFact* fact) {
    for (Recent& slot : recent_)
        slot.known = false;
    facts_.add(type, fact);
}
