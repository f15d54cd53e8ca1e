// The process configuration once the global client context exists: the
// user-over-base store with the layers that depend on the customization in
// force between them. Merge order, each later layer winning within the
// store's access rules: base, module roots, project, configuration version,
// phase version, system version, user. The layers are read again only by a
// refresh or a full load, and then only those whose source changed.
//
// At most one is meant to exist; the last one constructed is `current`.
#pragma once

#include "context/K5LevelEnvPart.h"
#include "context/K5ModuleEnvPart.h"
#include "foundation/K5UBEnvironment.h"

class K5CCEnvironment : public K5UBEnvironment {
public:
    // Empty; the module part keeps the current roots, the level parts have
    // no level objects. Becomes current.
    K5CCEnvironment();
    K5CCEnvironment(const K5CCEnvironment& other);
    K5CCEnvironment& operator=(const K5CCEnvironment& other);
    // Takes over another store's table and its base and user parts.
    K5CCEnvironment& operator=(const K5UBEnvironment& other);
    // No longer current, when it was.
    ~K5CCEnvironment() override;

    // Before communication has started only the base and user parts (the
    // repository cannot be asked yet); otherwise every layer, each part
    // re-read only when its source changed. -1 when both the base and the
    // user part failed.
    int load() override;
    // Refreshes every part; when any reloaded, merges the layers afresh,
    // keeping the changed marks of the variables that still exist.
    void refresh();

    static K5CCEnvironment* current;

    K5ModuleEnvPart modulePart;
    K5LevelEnvPart projectPart{2};
    K5LevelEnvPart configPart{3};
    K5LevelEnvPart phasePart{4};
    K5LevelEnvPart systemPart{5};

private:
    // 1 when any part reloaded; every part is refreshed.
    int refreshParts();
    void mergeLayers();
};
