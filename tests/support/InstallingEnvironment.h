// A global test environment that installs, before any test, what the
// program's start-up installs (program/Inversions.h); each test program
// links the ones of the layers it has.
#pragma once

#include <gtest/gtest.h>

class InstallingEnvironment : public testing::Environment {
public:
    explicit InstallingEnvironment(void (*install)()) : install_(install) {}
    void SetUp() override { install_(); }

private:
    void (*install_)();
};
