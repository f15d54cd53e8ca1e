// Implementation definitions: look-ups and accessors through the broker
// administration.
#include "orb/ImplementationDef.h"

#include "orb/Implementation.h"
#include "orb/ORB_admin.h"

// Gives callers a handle that keeps only an id and asks the broker administration for the
// implementation on each use, so no pointer is held between calls. The static look-ups return a
// handle only when the implementation is found; one built directly from an id is unchecked, which
// is why accessors and setters test for null. Changes go to the implementation itself, so other
// handles with the same id see them.
const String ImplementationDef::defaultProtocol("default");

std::optional<ImplementationDef> ImplementationDef::lookup(implemId_t id, const String& protocol) {
    Implementation* imp = ORB_admin::instance().implementation(id);
    if (imp == nullptr)
        return std::nullopt;
    // Text equal to defaultProtocol skips the call. A protocol set here stays with the
    // implementation after the handle is gone.
    if (!(protocol == defaultProtocol) && imp->setProtocol(protocol) != 0)
        return std::nullopt;
    return ImplementationDef(id);
}

std::optional<ImplementationDef> ImplementationDef::named(const String& name, uint16_t version) {
    Implementation* imp = ORB_admin::instance().implementationNamed(name);
    if (imp == nullptr)
        return std::nullopt;
    // The low 16 bits of an id are its version: id 0x00070002 answers to version 2 or 0, but not
    // to 3.
    if (version != 0 && version != (imp->id & 0xFFFF))
        return std::nullopt;
    return ImplementationDef(imp->id);
}

std::optional<ImplementationDef> ImplementationDef::byNumber(uint16_t number, uint16_t version) {
    // Number 7 with version 2 gives 0x00070002. The cast comes before the shift because a uint16_t
    // would be shifted as int, where numbers from 0x8000 on reach the sign bit.
    return lookup(static_cast<implemId_t>(number) << 16 | version);
}

Implementation* ImplementationDef::implementation() const {
    return ORB_admin::instance().implementation(id_);
}

String ImplementationDef::name() const {
    Implementation* imp = implementation();
    return imp ? imp->name : String();
}

String ImplementationDef::host() const {
    Implementation* imp = implementation();
    return imp ? imp->host() : String();
}

String ImplementationDef::protocol() const {
    Implementation* imp = implementation();
    return imp ? imp->protocol() : String();
}

long ImplementationDef::linger() const {
    Implementation* imp = implementation();
    return imp ? imp->linger : -1;
}

long ImplementationDef::report() const {
    Implementation* imp = implementation();
    return imp ? imp->report : -1;
}

int ImplementationDef::maxInstances() const {
    Implementation* imp = implementation();
    return imp ? imp->maxInstances : -1;
}

int ImplementationDef::maxClients() const {
    Implementation* imp = implementation();
    return imp ? imp->maxClients : -1;
}

int ImplementationDef::setHost(const String& host) {
    Implementation* imp = implementation();
    return imp ? imp->setHost(host) : -1;
}

int ImplementationDef::setProtocol(const String& protocol) {
    Implementation* imp = implementation();
    return imp ? imp->setProtocol(protocol) : -1;
}

int ImplementationDef::setLinger(long value) {
    Implementation* imp = implementation();
    if (imp == nullptr)
        return -1;
    // The setter's own result is dropped: a configuration that refuses the record leaves its
    // warning, yet 0 is returned since the implementation was found.
    imp->setLinger(value);
    return 0;
}

int ImplementationDef::setReport(long value) {
    Implementation* imp = implementation();
    if (imp == nullptr)
        return -1;
    imp->setReport(value);
    return 0;
}

int ImplementationDef::setMaxInstances(int value) {
    Implementation* imp = implementation();
    if (imp == nullptr)
        return -1;
    imp->setMaxInstances(value);
    return 0;
}

int ImplementationDef::setMaxClients(int value) {
    Implementation* imp = implementation();
    if (imp == nullptr)
        return -1;
    imp->setMaxClients(value);
    return 0;
}
