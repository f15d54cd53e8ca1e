// `TclSelfPromoter`, a class's procedure "<Class>::selfPromoter", run on
// every new object of the class. It may promote the object to a derived
// class, whose own selfPromoter then runs in turn.
#pragma once

#include "script/TclProcActivator.h"

class TclObject;

class TclSelfPromoter : public TclProcActivator {
public:
    // Runs the procedure with the object's name: 0, or 1 after posting
    // 210048 with the failure's text. Without a body it posts 210035 and
    // still answers 0.
    static int run(TclSelfPromoter* promoter, TclObject* object);
};
