// The Tcl classes of every subsystem: see SubsystemClasses.h.
#include "program/SubsystemClasses.h"

#include "content/PropertyEditingClasses.h"
#include "context/ClientContextClasses.h"
#include "custom/CustomizationClasses.h"
#include "custom/LocationClasses.h"
#include "custom/TypeTableClasses.h"
#include "print/DocumentStructureClasses.h"
#include "print/PrintClasses.h"
#include "repository/tcl/RepositoryClasses.h"
#include "reveng/ReverseEngineeringClasses.h"

// Runs each subsystem's own registration in turn, the repository's classes first. Moving a call
// can put a class ahead of the superclass it names. The entry function calls this after opening
// the broker connection and before running any script.
void registerSubsystemClasses() {
    registerRepositoryClasses();
    registerPropertyEditingClasses();
    registerLocationClasses();
    registerDocumentStructureClasses();
    registerClientContextClasses();
    registerPrintClasses();
    registerCustomizationClasses();
    registerTypeTableClasses();
    registerReverseEngineeringClasses();
}
