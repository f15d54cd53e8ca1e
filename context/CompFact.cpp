// The component fact's label facts and long name.
#include "context/CompFact.h"

#include "context/ShortLongName.h"

CompFact::~CompFact() = default;

void CompFact::addLabelFact(LabelFact* fact) {
    labelFacts.add(fact->type, fact);
}

String CompFact::longName() const {
    return ShortLongName::shortToLong(type);
}
