// A test at the peer's fixture repository with the print Tcl classes: the
// built-in settings, the source tree's installation, a printer "printer"
// and a print-out "po" of the class diagram Orders.
#pragma once

#include "foundation/ConfigurationNames.h"
#include "print/PrintClasses.h"
#include "repository/tcl/RepositoryClasses.h"
#include "tests/content/ContentAtThePeer.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/print/PrintTestSupport.h"

#include <string>

class PrintAtThePeer : public OrbTclFixture<ContentAtThePeer> {
protected:
    void SetUp() override {
        OrbTclFixture<ContentAtThePeer>::SetUp();
        for (const K5Default* d = builtInDefaults; d->name; ++d)
            configuration.set(d->name, d->value, K5_RW);
        useInstallation(ZIDIRID_SOURCE_DIR, false);
        registerRepositoryClasses();
        registerPrintClasses();
        start(peerScenario());
        const std::string orders = fixtureRepository::id("Corp/Proj/Main/1/Analysis/Billing/Orders").text().chars();
        ok("set orders [Graph new {" + orders + "}]; set printer [Printer new]; set po [CADPrintOut new]");
        ok("$po diagram $orders");
    }
    void TearDown() override {
        // The loaded content goes before the cache of images.
        eval("catch {$po delete}; catch {$printer delete}");
        OrbTclFixture<ContentAtThePeer>::TearDown();
    }

    // How the peer answers, beyond the fixture repository.
    virtual std::string peerScenario() const { return ""; }

    TestTree tree;
};
