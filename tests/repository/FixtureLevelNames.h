// The names of the fixture's levels that the client context prints, each
// read from its own image.
#pragma once

#include <gtest/gtest.h>

#include "repository/Config.h"
#include "repository/ConfigVersion.h"
#include "repository/Phase.h"
#include "repository/System.h"

// Version 1 of the configuration Main, the phase Analysis of type Analysis,
// the system Billing of type system; read in that order.
inline void expectMain1AnalysisBilling(const ConfigVersion& configVersion, const Phase& phase,
                                       const System& system) {
    configVersion->guardAccess();
    EXPECT_STREQ(configVersion->versionNumber.text().chars(), "1");
    const Config config = configVersion->config;
    config->guardAccess();
    EXPECT_STREQ(config->name_.chars(), "Main");
    phase->guardAccess();
    EXPECT_STREQ(phase->name.chars(), "Analysis");
    EXPECT_STREQ(phase->type.chars(), "Analysis");
    system->guardAccess();
    EXPECT_STREQ(system->name.chars(), "Billing");
    EXPECT_STREQ(system->type.chars(), "system");
}
