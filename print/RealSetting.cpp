// The print's real configuration values: see RealSetting.h.
#include "print/RealSetting.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/Message.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace {

const char* builtInDefault(const char* name) {
    for (const K5Default* d = builtInDefaults; d->name; ++d)
        if (std::string(d->name) == name)
            return d->value;
    return "0";
}

bool finiteAsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

} // namespace

double realSetting(const char* name, double absent) {
    const K5Var* var = globalEnvironment().find(name);
    if (!var)
        return absent;
    const double value = var->realValue();
    if (finiteAsFloat(value))
        return value;
    const char* fallback = builtInDefault(name);
    static std::set<std::string> warned;
    if (warned.insert(std::string(name) + "=" + var->value.chars()).second)
        (warningMessage(260017) << name << var->value << fallback).print();
    const double standard = std::atof(fallback);
    return finiteAsFloat(standard) ? standard : 0;
}
