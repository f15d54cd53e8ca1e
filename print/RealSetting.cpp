// The print's real configuration values: see RealSetting.h.
#include "print/RealSetting.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace {

bool finiteAsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

// The built-in default of the variable as text, or null when it has none
// that a float holds.
const char* usableDefault(const char* name) {
    for (const K5Default* d = builtInDefaults; d->name; ++d)
        if (std::string(d->name) == name)
            return finiteAsFloat(std::atof(d->value)) ? d->value : nullptr;
    return nullptr;
}

} // namespace

double realSetting(const char* name, double absent) {
    const K5Var* var = globalEnvironment().find(name);
    if (!var)
        return absent;
    const double value = var->realValue();
    if (finiteAsFloat(value))
        return value;
    const char* standard = usableDefault(name);
    const double used = standard ? std::atof(standard) : absent;
    // Read again for every print, it would otherwise repeat itself.
    static std::set<std::string> warned;
    if (warned.insert(std::string(name) + "=" + var->value.chars()).second) {
        Message& warning = postMessage(WARNING, 260017) << name << var->value;
        if (standard)
            warning << standard;
        else
            warning << used;
    }
    return used;
}
