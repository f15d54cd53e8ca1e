// A class model as a front end over a code base builds it: three attributes
// and two methods of two parameters a class, inheritance trees of
// `treeSize` classes (each derived from a third of its tree's earlier
// ones), and from every second class i an association named "uses" i to
// class (i * step + offset) modulo the number of classes.
#pragma once

#include "reveng/REClass.h"
#include "reveng/REConn.h"
#include "reveng/REDiagram.h"
#include "reveng/REMethod.h"

#include <string>
#include <vector>

inline std::vector<REClass*> frontEndModel(REDiagram& run, int classes, int treeSize, int step,
                                           int offset) {
    auto text = [](const char* stem, int n, const char* rest = "") {
        return String((stem + std::to_string(n) + rest).c_str());
    };
    std::vector<REClass*> all;
    for (int i = 0; i < classes; ++i) {
        REClass* cls = run.addClass(text("Class", i), "");
        for (int a = 0; a < 3; ++a)
            cls->addAttrib(text("field", a, " : Node = 0"), "");
        for (int m = 0; m < 2; ++m) {
            REMethod* method = cls->addMethod(text("get", m, "(a, b) : Node"), "");
            method->addParam("a : Node");
            method->addParam("b : int");
        }
        const int inTree = i % treeSize;
        if (inTree > 0)
            cls->addGeneralization(all[i - inTree + (inTree - 1) / 3], 0);
        all.push_back(cls);
    }
    for (int i = 0; i < classes; i += 2)
        run.addConn("association", all[i],
                    all[(static_cast<long long>(i) * step + offset) % classes])
            ->setLabel("name", text("uses", i));
    return all;
}
