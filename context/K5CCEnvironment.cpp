/*
 * Builds one variable table from seven parts, merged from base to user. Both a load and a refresh
 * empty the table before merging, so a variable that has gone from its part does not linger in the
 * result. The parts keep their own variables between merges, which lets an unchanged layer be
 * merged again without being read.
 */
#include "context/K5CCEnvironment.h"

#include "orb/CommunicationStartup.h"

#include <vector>

K5CCEnvironment* K5CCEnvironment::current = nullptr;

K5CCEnvironment::K5CCEnvironment() {
    current = this;
}

K5CCEnvironment::K5CCEnvironment(const K5CCEnvironment& other)
    : K5UBEnvironment(other), modulePart(other.modulePart), projectPart(other.projectPart),
      configPart(other.configPart), phasePart(other.phasePart), systemPart(other.systemPart) {
    // A copy displaces its source as current, and destroying the copy leaves null rather than the
    // source.
    current = this;
}

K5CCEnvironment& K5CCEnvironment::operator=(const K5CCEnvironment& other) {
    K5UBEnvironment::operator=(other);
    modulePart = other.modulePart;
    projectPart = other.projectPart;
    configPart = other.configPart;
    phasePart = other.phasePart;
    systemPart = other.systemPart;
    return *this;
}

K5CCEnvironment& K5CCEnvironment::operator=(const K5UBEnvironment& other) {
    K5UBEnvironment::operator=(other);
    return *this;
}

K5CCEnvironment::~K5CCEnvironment() {
    if (current == this)
        current = nullptr;
}

int K5CCEnvironment::load() {
    if (!orbIsOpen())
        return K5UBEnvironment::load();
    clear(1);
    const int user = userPart.load();
    const int base = basePart.load();
    refreshParts();
    mergeLayers();
    return user < 0 && base < 0 ? -1 : 0;
}

void K5CCEnvironment::refresh() {
    if (refreshParts() == 0)
        return;
    // Names are kept instead of pointers, because the table is emptied before the marks are put
    // back.
    std::vector<String> changed;
    K5EnvIter it(*this);
    for (K5Var* var = it.first(); var; var = it.next())
        if (var->changed)
            changed.push_back(var->name);
    clear(1);
    mergeLayers();
    for (const String& name : changed)
        if (K5Var* var = find(name))
            var->changed = 1;
}

int K5CCEnvironment::refreshParts() {
    int reloaded = modulePart.refresh();
    // `|=` still calls refresh after an earlier part reloaded; a short-circuiting `||` would leave
    // later layers stale.
    for (K5LevelEnvPart* part : {&projectPart, &configPart, &phasePart, &systemPart})
        reloaded |= part->refresh();
    return reloaded;
}

void K5CCEnvironment::mergeLayers() {
    merge(basePart);
    merge(modulePart);
    merge(projectPart);
    merge(configPart);
    merge(phasePart);
    merge(systemPart);
    merge(userPart);
}
