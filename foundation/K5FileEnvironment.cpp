// Reading and writing whole configuration files.
#include "foundation/K5FileEnvironment.h"

#include "foundation/CVList.h"
#include "foundation/CharacterClass.h"
#include "foundation/ExceptionHandler.h"
#include "platform/FileReplacement.h"

#include <cstring>
#include <string>

K5FileEnvironment::K5FileEnvironment() = default;

K5FileEnvironment::K5FileEnvironment(const PathName& path) : path(path) {}

int K5FileEnvironment::load() {
    clear(1);
    return readFile(path);
}

namespace {

// Message posted for a variable that `write` leaves out.
constexpr int cannotSaveVariable = 11035;

// Whether the line "name=value;RW" reads back as this very variable.
bool readsBackTheSame(const K5Var& var) {
    const char* name = var.name.chars();
    if (var.name.length() <= 3 || std::strncmp(name, "K5_", 3) != 0)
        return false;
    for (const char* p = name; *p; ++p)
        if (!isLocaleAlnum(static_cast<unsigned char>(*p)) && *p != '_')
            return false;
    const char* value = var.value.chars();
    if (isLocaleSpace(static_cast<unsigned char>(value[0])))
        return false;
    return std::strpbrk(value, ";\n\r") == nullptr;
}

int byName(const K5Var* a, const K5Var* b) {
    return std::strcmp(a->name.chars(), b->name.chars());
}

} // namespace

int K5FileEnvironment::write(const PathName& target) const {
    CVList<K5Var> sorted(0, -1);
    K5EnvIter it(*this);
    for (K5Var* var = it.first(); var; var = it.next()) {
        if (readsBackTheSame(*var))
            sorted.append(var);
        else
            currentExceptionHandler().add(WARNING, cannotSaveVariable) << var->name;
    }
    sorted.sort(byName);

    // Written as every output is (platform/FileReplacement.h), so that a
    // failure never destroys the file as it was.
    std::string text;
    for (int i = 0; i < sorted.count(); ++i) {
        text += sorted[i]->name.chars();
        text += '=';
        text += sorted[i]->value.chars();
        text += ";RW\n";
    }
    return platform::replaceFileContents(target.fullName(), text, 0666) == 0 ? 0 : -1;
}
