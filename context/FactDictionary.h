// `FactDictionary<V>`, a dictionary of facts keyed by type name (2 slots,
// the String hash) that owns its facts. A fact added over an existing key
// replaces the stored one, but the replaced fact lives on until the
// dictionary goes: components and labels made earlier may still point at it.
#pragma once

#include "foundation/CVList.h"
#include "foundation/Dictionary.h"
#include "foundation/String.h"

template <class V> class FactDictionary : public Dictionary<String, V> {
public:
    FactDictionary() : Dictionary<String, V>(hashString, 2) {}
    FactDictionary(const FactDictionary&) = delete;
    FactDictionary& operator=(const FactDictionary&) = delete;
    ~FactDictionary() override {
        this->clear(2);
        replaced_.deleteAll();
    }

    // Stores `fact` under `key`; the dictionary owns it from now on.
    void add(const String& key, V* fact) {
        V* replaced = this->find(key);
        if (replaced && replaced != fact)
            replaced_.append(replaced);
        this->put(key, fact);
    }

private:
    CVList<V> replaced_;
};
