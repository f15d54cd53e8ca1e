// The hand-written operation of the broker's administration proxy: the whole
// log, gathered from the consecutive chunks the broker hands out.
#include "orb/BrokerProxy.h"

// The broker ends the log with an empty chunk; a failed call returns the
// empty string too, so what was gathered before it is the result.
String BrokerProxy_proxy::logFileContents() {
    String contents;
    for (;;) {
        const String chunk = logFileContentsStub();
        if (chunk.length() == 0)
            return contents;
        contents += chunk;
    }
}
