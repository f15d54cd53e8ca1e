// What the content tests over the in-process seam read from the calls a
// content makes and from its lists: the object a call went to, the
// operation it was, the loaded object among copies, the component record.
#pragma once

#include <algorithm>

#include "content/FIComponent.h"
#include "tests/repository/RepositoryTestSupport.h"

namespace contentCalls {

// A reply of the int result, then the bytes of the out-arguments.
inline ScriptedServer::Answer answerResult(uint32_t result, const Bytes& more = {}) {
    return answerOk(resultBytes(words({result}) + more));
}

// Whether the call was addressed to the object.
inline bool sentTo(const Bytes& call, const OBID& id) {
    const Bytes body = recordBody(call), wanted = xdrId(id);
    return std::search(body.begin(), body.end(), wanted.begin(), wanted.end()) != body.end();
}

// Whether the call is operation `index` of the interface.
inline bool calledAs(const Bytes& call, uint32_t index, const char* interface) {
    const Bytes body = recordBody(call), head = words({index}) + xdrString(interface);
    return std::search(body.begin(), body.end(), head.begin(), head.end()) != body.end();
}

// The loaded object itself, not a copy of it.
template <class T> T* withId(const CVList<T>& list, const OBID& id) {
    for (int i = 0; i < list.count(); ++i)
        if (list[i]->id == id)
            return list[i];
    return nullptr;
}

// The component record of a save, spelt out from the layout.
inline Bytes componentRecord(const FIComponent* c, uint32_t state) {
    return xdrId(c->id) + xdrId(c->sourceId) + words({state}) + xdrString(c->type.chars());
}

} // namespace contentCalls
