/*
 * Writes the labels and properties of a component as lines for a given script variable. Each item
 * writes itself; the code here sets the order and decides whether a non-zero answer ends the run.
 */
#include "reveng/REComponentWriting.h"

#include "reveng/REComp.h"
#include "reveng/RELabel.h"
#include "reveng/REProperty.h"

int REComponentWriting::labels(REComp* comp, std::ostream& out, const String& var, bool stop) {
    for (int i = 0; i < comp->reLabelSet.count(); ++i) {
        const int answer = comp->reLabelSet[i]->write(out, var, "");
        // Without stop the answer is dropped and the next label is still written.
        if (stop && answer)
            return answer;
    }
    return 0;
}

int REComponentWriting::properties(REComp* comp, std::ostream& out, const String& var, bool stop,
                                   const char* skipped) {
    for (int i = 0; i < comp->rePropertySet.count(); ++i) {
        REProperty* property = comp->rePropertySet[i];
        if (skipped && property->name == skipped)
            continue;
        const int answer = property->write(out, var);
        if (stop && answer)
            return answer;
    }
    return 0;
}

void REComponentWriting::row(REComp* member, std::ostream& out, const String& matrixVar,
                             const char* kind, const String& suffix) {
    const String var = member->uniqueId();
    // The row gets the member's id as its variable, and this line must come first because the
    // label and property lines refer to it. For id m1 in matrix c1 it reads "set m1 [ $c1 addRow
    // attribute ]".
    out << "set " << var << " [ $" << matrixVar << " addRow " << kind << " ]\n";
    for (int i = 0; i < member->reLabelSet.count(); ++i)
        member->reLabelSet[i]->write(out, var, suffix);
    for (int i = 0; i < member->rePropertySet.count(); ++i)
        member->rePropertySet[i]->write(out, var);
}
