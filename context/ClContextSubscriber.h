// `ClContextSubscriber`, the observer of a client context: told after every
// successful move that the context changed, and then asks it what it needs.
// A subscriber remembers the contexts it joined and leaves each of them when
// it is destroyed, so that no context calls a destroyed subscriber and none
// is made for the purpose.
#pragma once

#include "foundation/CVList.h"
#include "foundation/RTTI.h"

class ClientContext;

class ClContextSubscriber : public virtual RTTI {
public:
    ClContextSubscriber() = default;
    // Joined once per addSubscriber; a copy would be in no list.
    ClContextSubscriber(const ClContextSubscriber&) = delete;
    ClContextSubscriber& operator=(const ClContextSubscriber&) = delete;
    // Leaves every context it is still in.
    ~ClContextSubscriber() override;
    void* castTo(const std::type_info& type) override;

    virtual void notify() = 0;

private:
    friend class ClientContext;
    // One entry per addSubscriber not yet undone; not owned.
    CVList<ClientContext> joined_;
};
