// The process configuration and its parts.
#include "foundation/K5UBEnvironment.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/LocalNames.h"
#include "foundation/ProcessEnvironment.h"
#include "foundation/UserInformation.h"
#include "platform/SystemError.h"

#include <cerrno>

#include <cstring>

K5BaseEnvPart::K5BaseEnvPart(K5UBEnvironment& owner) : owner(&owner) {}

int K5BaseEnvPart::load() {
    clear(1);
    for (const K5Default* d = builtInDefaults; d->name; ++d)
        put(d->name, d->value, K5_RW, 0);

    // A process variable may carry flags after a ";" as a file line does:
    // "K5_X=1;RO" makes K5_x a RO variable with the value 1.
    EnvironIter it;
    String name, value, flags;
    for (const char* entry = it.first(); entry; entry = it.next()) {
        if (std::strncmp(entry, "K5_", 3) != 0 || entry[3] == '=' || entry[3] == '\0')
            continue;
        String line = normalizedVariableName(entry);
        if (parseLine(line.chars(), name, value, flags) == 0)
            put(name, value, accessKindOf(flags.chars()), 1, true);
    }

    if (!find(K5_home)) {
        const K5Var* home = owner->userPart.find(K5_home);
        put(K5_home, home ? home->value : String(ZIDIRID_INSTALL_ROOT), K5_RW, 1);
    }
    file = PathName(Location(find(K5_home)->value) + Location("etc"), "k5env", "k5env");
    return readFile(file);
}

K5UserEnvPart::K5UserEnvPart() : K5FileEnvironment(userEnvironmentFile()) {}

int K5UserEnvPart::set(const String& name, const String& value, int access) {
    if (K5Environment::set(name, value, access) != 0)
        return -1;
    String exported = value + ";" + accessKindText(access);
    setProcessEnvironment(normalizedVariableName(name).chars(), exported.chars());
    return 0;
}

K5UBEnvironment::K5UBEnvironment() : basePart(*this) {}

K5UBEnvironment::K5UBEnvironment(const K5UBEnvironment& other)
    : K5Environment(other), basePart(other.basePart), userPart(other.userPart) {
    basePart.owner = this;
}

K5UBEnvironment& K5UBEnvironment::operator=(const K5UBEnvironment& other) {
    K5Environment::operator=(other);
    basePart = other.basePart;
    basePart.owner = this;
    userPart = other.userPart;
    return *this;
}

int K5UBEnvironment::set(const String& name, const String& value, int access) {
    if (K5Environment::set(name, value, access) != 0)
        return -1;
    return userPart.set(name, value, access);
}

namespace {

// Message posted for a configuration file that is there but cannot be read.
constexpr int unreadableConfiguration = 11046;

void warnUnreadable(int cause, const PathName& path) {
    if (cause == 0 || cause == ENOENT)
        return;
    // Said on the console at once: no command is there yet to answer it.
    ExceptionHandler said;
    ExceptionHandler* previous = setExceptionHandler(&said);
    platform::setLastSystemError(cause);
    said.add(systemErrorMessage());
    said.add(WARNING, unreadableConfiguration) << shownLocalName(path.fullName());
    said.printMessages();
    setExceptionHandler(previous);
}

} // namespace

int K5UBEnvironment::load() {
    clear(1);
    int user = userPart.load();
    const int userCause = user < 0 ? errno : 0;
    int base = basePart.load();
    const int baseCause = base < 0 ? errno : 0;
    merge(basePart);
    merge(userPart);
    // Said once both parts are in, so that the message files can be found.
    warnUnreadable(userCause, userPart.path);
    warnUnreadable(baseCause, basePart.file);
    return user < 0 && base < 0 ? -1 : 0;
}

void K5UBEnvironment::merge(const K5Environment& part) {
    K5EnvIter it(part);
    for (K5Var* var = it.first(); var; var = it.next())
        put(var->name, var->value, var->access,
            var->access == K5_RW || var->access == K5_RO ? 1 : 0, var->personal);
}

PathName userEnvironmentFile() {
    if (const char* named = lookupProcessEnvironment("KadmoUserEnv"))
        return PathName(named);
    return PathName(Location(currentHomeDirectory()), "KadmoUserEnv", "txt");
}

namespace {
K5Environment* currentStore = nullptr;
}

K5Environment& globalEnvironment() {
    if (!currentStore) {
        // Made current before it loads, so that a lookup made while loading
        // sees this store instead of creating another one.
        currentStore = new K5UBEnvironment;
        currentStore->load();
        // Only the variables are set, for child processes: the program's own
        // locale stays "C" (numbers never take a decimal comma).
        if (const K5Var* ctype = currentStore->find(K5_lc_ctype))
            setProcessEnvironment("LC_CTYPE", ctype->value.chars());
        if (const K5Var* collate = currentStore->find(K5_lc_collate))
            setProcessEnvironment("LC_COLLATE", collate->value.chars());
    }
    return *currentStore;
}

K5Environment* setGlobalEnvironment(K5Environment* store) {
    K5Environment* previous = currentStore;
    currentStore = store;
    return previous;
}
