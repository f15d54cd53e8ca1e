/*
 * Runs the layout writer as a depth-first walk over boxes, connectors and rakes, with an explicit
 * stack in place of recursion. Each turn of the loop looks at the top step, does one stage of it,
 * and either pushes the object that must come first or pops the step. The objects' own `written`
 * marks, set through `markForWriting`, `writeJoin` and `writeNode`, keep the walk from repeating
 * work. The three entry points differ only in the step they start with.
 */
#include "reveng/REGrWriteWalk.h"

#include <vector>

#include "reveng/REGrClass.h"
#include "reveng/REGrConn.h"
#include "reveng/REGrGen.h"
#include "reveng/REGrGenConn.h"

namespace {

// One object being written; `stage` says how far it has come, `index` the
// next of its lists' entries.
struct Step {
    enum Kind { Box, Conn, Rake } kind;
    REGrClass* box = nullptr;
    REGrConn* conn = nullptr;
    REGrGen* rake = nullptr;
    REGrGenConn* genConn = nullptr;
    int stage = 0;
    int index = 0;
};

Step boxStep(REGrClass* box) {
    Step step{Step::Box};
    step.box = box;
    return step;
}

int walk(Step first, double x0, double y0, std::ostream& out) {
    std::vector<Step> stack{first};
    while (!stack.empty()) {
        // A reference into the stack lasts only until the next push.
        Step& step = stack.back();
        switch (step.kind) {
        case Step::Box: {
            REGrClass* box = step.box;
            if (step.stage == 0) {
                bool walkOn = false;
                if (const int answer = box->writeNode(x0, y0, out, walkOn))
                    return answer;
                // The box itself decides whether its links are followed; a `more_classes` box, for
                // one, answers false.
                if (!walkOn) {
                    stack.pop_back();
                    break;
                }
                step.stage = 1;
            }
            if (step.stage == 1) {
                if (step.index < box->genConnSet.count()) {
                    // The index moves on before the push, because the push may move the stack's
                    // storage and leave `step` dangling. The box then resumes at its next entry.
                    REGrGenConn* genConn = box->genConnSet[step.index++];
                    // Null means there is nothing to write for this connection; the loop comes
                    // back to the same box and takes the next entry.
                    if (REGrGen* rake = genConn->markForWriting()) {
                        Step next{Step::Rake};
                        next.rake = rake;
                        next.genConn = genConn;
                        stack.push_back(next);
                    }
                    break;
                }
                step.stage = 2;
                // The index now counts through the second list, the connectors, so it starts again
                // from 0.
                step.index = 0;
            }
            if (step.index < box->grConnSet.count()) {
                Step next{Step::Conn};
                next.conn = box->grConnSet[step.index++];
                stack.push_back(next);
            } else {
                stack.pop_back();
            }
            break;
        }
        case Step::Conn: {
            REGrConn* conn = step.conn;
            if (step.stage == 0) {
                // Marking happens before the boxes are walked, so meeting the same connector again
                // from either box pops that step at once.
                if (!conn->markForWriting()) {
                    stack.pop_back();
                    break;
                }
                step.stage = 1;
                stack.push_back(boxStep(conn->start));
            } else if (step.stage == 1) {
                step.stage = 2;
                stack.push_back(boxStep(conn->end));
            } else {
                // Reached at stage 2, when the steps for the start box and then the end box have
                // both left the stack.
                if (const int answer = conn->writeLines(x0, y0, out))
                    return answer;
                stack.pop_back();
            }
            break;
        }
        case Step::Rake: {
            REGrGen* rake = step.rake;
            if (step.stage == 0) {
                bool superFirst = false;
                rake->writeJoin(x0, y0, out, step.genConn, superFirst);
                // The connection's line is out already, or nothing can be written, so the step is
                // finished.
                if (!superFirst) {
                    stack.pop_back();
                    break;
                }
                step.stage = 1;
                stack.push_back(boxStep(rake->superBox));
            } else {
                // Runs after the super box's step has been popped, since the `addRake` command
                // refers to that box's variable.
                rake->writeRake(x0, y0, out, step.genConn);
                stack.pop_back();
            }
            break;
        }
        }
    }
    return 0;
}

} // namespace

namespace REGrWriteWalk {

int fromBox(REGrClass* box, double x0, double y0, std::ostream& out) {
    return walk(boxStep(box), x0, y0, out);
}

int fromConn(REGrConn* conn, double x0, double y0, std::ostream& out) {
    Step step{Step::Conn};
    step.conn = conn;
    return walk(step, x0, y0, out);
}

int fromRake(REGrGen* rake, REGrGenConn* conn, double x0, double y0, std::ostream& out) {
    Step step{Step::Rake};
    step.rake = rake;
    step.genConn = conn;
    return walk(step, x0, y0, out);
}

} // namespace REGrWriteWalk
