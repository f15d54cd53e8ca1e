// The node fact's one out-of-line member, which anchors its vtable.
#include "context/NodeConoFact.h"

NodeConoFact::~NodeConoFact() = default;
