/*
 * Keeps the screen, tree and class bounds in order by passing a changed value on to its
 * neighbours. The six size setters go through a temporary Bounds whose references are bound to the
 * static settings, so each write lands in them directly.
 */
#include "reveng/REDefaults.h"

namespace {
// One dimension of the three nested bounds: screen >= tree >= class.
struct Bounds {
    double& screen;
    double& tree;
    double& cls;

    // Each setter stores first and then compares strictly, so a call back from a neighbour finds
    // equal values and the recursion ends. From the defaults, setMaxClassWidth(3000) raises tree
    // and screen to 3000 too.
    void setScreen(double v) {
        screen = v;
        if (screen < tree)
            setTree(screen);
    }
    void setTree(double v) {
        tree = v;
        if (cls > tree)
            setClass(tree);
        if (tree > screen)
            setScreen(tree);
    }
    void setClass(double v) {
        cls = v;
        if (cls > tree)
            setTree(cls);
    }
};

Bounds widths() {
    return {REDefaults::ScreenWidth, REDefaults::MaxTreeWidth, REDefaults::MaxClassWidth};
}
Bounds heights() {
    return {REDefaults::ScreenHeight, REDefaults::MaxTreeHeight, REDefaults::MaxClassHeight};
}
} // namespace

REDefaults::~REDefaults() = default;

const std::type_info& REDefaults::typeInfo() const {
    return typeid(REDefaults);
}

void* REDefaults::castTo(const std::type_info& type) {
    return RTTI::castThrough<REDefaults, RTTI>(this, type);
}

void REDefaults::setScreenWidth(double v) {
    widths().setScreen(v);
}
void REDefaults::setMaxTreeWidth(double v) {
    widths().setTree(v);
}
void REDefaults::setMaxClassWidth(double v) {
    widths().setClass(v);
}
void REDefaults::setScreenHeight(double v) {
    heights().setScreen(v);
}
void REDefaults::setMaxTreeHeight(double v) {
    heights().setTree(v);
}
void REDefaults::setMaxClassHeight(double v) {
    heights().setClass(v);
}
