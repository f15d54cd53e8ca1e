// The client credential: building the full credential, and what a reply's
// verifier does to it.
#include "orb/ClientAuth.h"

#include <cstdlib>

#include "foundation/ExceptionHandler.h"
#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/K5_Host.h"
#include "foundation/UserInformation.h"
#include "orb/ORB_streamOperators.h"
#include "orb/XdrMemStream.h"
#include "platform/Clock.h"
#include "platform/ProcessInfo.h"

// Gathers the fields that identify this process, packs them as XDR into a credential and replaces
// that credential when a server's reply supplies another. renew drops the old credential and
// ready_ first and sets ready_ again only after encoding succeeds, so a failed rebuild leaves
// nothing to send. After acceptVerifier has installed a short credential, another renew goes back
// to the full form.
void AuthORB_parms::collect() {
    K5_Host self;
    host = self.name ? String(self.name) : String();
    time = static_cast<int32_t>(platform::calendarTimeNow());
    processId = static_cast<int32_t>(platform::processId());
    const K5Var* parent = globalEnvironment().find("K5_parent_pid");
    // A value that does not begin with a number also gives 0, as strtol does.
    parentProcessId =
        parent ? static_cast<int32_t>(std::strtol(parent->value.chars(), nullptr, 10)) : 0;
    user = currentUserName();
}

int AuthORB_parms::encode(OpaqueAuth& auth) const {
    // The buffer enforces the size limit: the stream fails when a field would run past its end.
    char buffer[OpaqueAuth::maxBody];
    XdrMemStream s(buffer, sizeof buffer, XdrEngine::Encode);
    s << time << processId << parentProcessId << host << user;
    if (s.failed())
        return -1;
    auth.setBody(OpaqueAuth::clientFlavor, buffer, s.position());
    return 0;
}

int AuthORB_parms::decode(const char* bytes, uint32_t length) {
    XdrMemStream s(const_cast<char*>(bytes), length, XdrEngine::Decode);
    // Reading into a local keeps a malformed body from leaving this object half changed.
    AuthORB_parms read;
    s >> read.time >> read.processId >> read.parentProcessId >> read.host >> read.user;
    if (s.failed())
        return -1;
    *this = read;
    return 0;
}

ClientAuth::ClientAuth() {
    renew();
}

int ClientAuth::renew() {
    AuthORB_parms parms;
    collectCredential(parms);
    credential.clear();
    ready_ = false;
    if (parms.host.length() == 0) {
        currentExceptionHandler().add(ERROR, 120074);
        return -1;
    }
    if (parms.encode(credential) != 0) {
        currentExceptionHandler().add(ERROR, 120075)
            << (parms.host.length() + parms.user.length()) << OpaqueAuth::maxBody;
        return -1;
    }
    ready_ = true;
    return 0;
}

int ClientAuth::acceptVerifier(OpaqueAuth& v) {
    if (v.flavor == OpaqueAuth::nullFlavor)
        return 0;
    if (v.flavor == OpaqueAuth::shortFlavor) {
        credential.take(v);
        // A short credential can be sent even if the last renew failed, so readiness is restored
        // here too.
        ready_ = true;
        return 0;
    }
    currentExceptionHandler().add(ERROR, 120007);
    v.clear();
    return 6;
}
