// The module registry, the built-in module and the message-file loader.
#include "foundation/MessageModule.h"

#include "foundation/CustomInputFile.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5_PathName.h"
#include "platform/FileInfo.h"

#include <cstdio>

namespace {
// Module 1: the loader's own messages, full numbers, ended by number 0.
struct BuiltInText {
    int number;
    const char* text;
};
const BuiltInText builtInTexts[] = {
    {1001, "Error while reading message file '%'."}, {1002, "Syntax error at line %, field %."},
    {1003, "Duplicate message number at line %."},   {1004, "Module % not initialized."},
    {1005, "Message % not found in module %."},
    {1006, "No message files were found in '%': the installation is missing, or K5_HOME does not name it."},
    {0, nullptr},
};

constexpr int fileErrorMessage = 1001;
constexpr int syntaxErrorMessage = 1002;
constexpr int duplicateMessage = 1003;
constexpr int notInitializedMessage = 1004;
constexpr int notFoundMessage = 1005;

String& directorySetting() {
    static String* directory = new String();
    return *directory;
}
} // namespace

CVList<MessageModule>& messageModules() {
    // Kept until the process ends, with the modules it holds.
    static CVList<MessageModule>* modules = new CVList<MessageModule>(0, -1);
    return *modules;
}

// Set this before the first message of a module is needed: modules already registered keep what
// they loaded and are not read again.
void setMessageDirectory(const String& directory) {
    directorySetting() = directory;
}

const String& messageDirectory() {
    return directorySetting();
}

// With the directory "/x" set, module 210 reads "/x/message.210"; with none set, K5_MsgName
// chooses the path.
String messageFilePath(int module) {
    const String& directory = messageDirectory();
    if (directory.length() == 0)
        return K5_MsgName(module).fullName();
    char name[32];
    std::snprintf(name, sizeof name, "message.%d", module);
    return directory + "/" + name;
}

namespace {

bool present(const String& path) {
    return platform::filePresence(path.chars()) != platform::Presence::Missing;
}

// The directories a module's file was looked for in when none of them
// exists; empty when one does (or the file was found).
String missingMessageDirectories(int module) {
    // A directory that was set is the only one considered; the installation roots are then not
    // looked at.
    if (messageDirectory().length() > 0)
        return present(messageDirectory()) ? String() : messageDirectory();
    if (K5_MsgName(module).found)
        return String();
    const Location below = Location(etcDirectoryName) + Location(messageDirectoryName);
    String lookedIn;
    for (int i = 0; i < installationRoots().count(); ++i) {
        const Location directory = *installationRoots()[i] + below;
        if (present(directory))
            return String();
        // The message puts its placeholder in single quotes, so this closes one and opens the
        // next: "/a" and "/b" are shown as '/a', '/b'.
        if (lookedIn.length() > 0)
            lookedIn += "', '";
        lookedIn += static_cast<const String&>(directory);
    }
    // Without any root the relative path is named instead, because an empty answer would mean that
    // nothing is missing.
    return lookedIn.length() > 0 ? lookedIn : String(below);
}

} // namespace

MessageModule::MessageModule(BuiltIn) : Dictionary<int, MessageTemplate>(hashInt, 2), module_(1) {
    for (const BuiltInText* entry = builtInTexts; entry->number != 0; ++entry) {
        // Keys are the entry within the module, so 1005 is stored under 5, matching how a message
        // number is split for lookup.
        define(entry->number % 1000, new MessageTemplate(entry->text));
    }
    registerModule();
}

// The order matters. The built-in module is registered before any other, so that failures in
// load() have their texts. This module is registered before it loads, so a search for it during
// the load finds it instead of constructing it again. While `loading` is set, lookup answers null
// without posting anything.
MessageModule::MessageModule(int module)
    : Dictionary<int, MessageTemplate>(hashInt, 2), module_(module) {
    if (messageModules().count() == 0) {
        new MessageModule(BuiltIn{});
    }
    registerModule();
    loading = true;
    status_ = load();
    loading = false;
}

// Leaves the registry first, so that no search can return a module whose texts are being freed.
MessageModule::~MessageModule() {
    messageModules().remove(this);
    clear(2);
}

void MessageModule::registerModule() {
    messageModules().append(this);
}

void MessageModule::define(int entry, MessageTemplate* text) {
    put(entry, text);
}

MessageTemplate* MessageModule::lookup(int entry) {
    if (loading || notInstalled_) {
        return nullptr;
    }
    // Entries read before a load failed are not used: the status is checked before the table is
    // searched.
    if (status_ != 0) {
        currentExceptionHandler().add(ERROR, notInitializedMessage) << module_;
        return nullptr;
    }
    // An unknown entry posts 1005, whose own text is in the built-in table, so a missing entry of
    // module 1 does not lead to endless lookups.
    MessageTemplate* text = find(entry);
    if (text == nullptr) {
        currentExceptionHandler().add(ERROR, notFoundMessage) << entry << module_;
    }
    return text;
}

int MessageModule::load() {
    const String missing = missingMessageDirectories(module_);
    if (missing.length() > 0) {
        // Said once: every module after the first misses its file alike.
        static bool said = false;
        if (!said) {
            said = true;
            currentExceptionHandler().add(ERROR, noMessageFilesMessage) << missing;
        }
        // From now on lookup stays silent for this module, and messageTemplateFor gives the
        // parameters-only template instead of "(Message not available)".
        notInstalled_ = true;
        return -1;
    }
    String path = messageFilePath(module_);
    CustomInputFile in(path);
    bool duplicate = false;
    while (!in.eof()) {
        // The file holds the number within the module, as lookups use it: message 210145 is entry
        // 145 in the file of module 210.
        int entry = 0;
        String text;
        in >> entry >> text >> CustomInput::endRecord;
        if (in.fail()) {
            break;
        }
        // The first text of a number wins. Each repeat is warned about with its line, and the file
        // is named once after the loop.
        if (find(entry) != nullptr) {
            duplicate = true;
            currentExceptionHandler().add(WARNING, duplicateMessage) << in.position().line;
        } else {
            define(entry, new MessageTemplate(text.chars()));
        }
    }
    // Checked before the syntax case, so a read error is reported with the system's reason and not
    // as a line and field.
    if (in.bad()) {
        currentExceptionHandler().add(systemErrorMessage());
        currentExceptionHandler().add(ERROR, fileErrorMessage) << path;
        return -1;
    }
    if (in.fail()) {
        currentExceptionHandler().add(ERROR, syntaxErrorMessage)
            << in.position().line << in.position().field;
        currentExceptionHandler().add(ERROR, fileErrorMessage) << path;
        return -1;
    }
    // Duplicates are only a warning: the load succeeds and the module is usable.
    if (duplicate) {
        currentExceptionHandler().add(WARNING, fileErrorMessage) << path;
    }
    return 0;
}

// The first pass searches; on a miss the module is created, and the second pass finds it, as
// `modules` refers to the live registry. A module whose load failed stays registered too, so its
// file is not tried again for every message.
MessageModule* findMessageModule(int module) {
    CVList<MessageModule>& modules = messageModules();
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < modules.count(); ++i) {
            if (modules[i]->module() == module) {
                return modules[i];
            }
        }
        // The new module registers itself; module 1 then finds the built-in
        // one, which was registered first.
        new MessageModule(module);
    }
    return nullptr;
}

// The reference is to a template that stays in the module's table or in a static, so callers must
// copy it before filling placeholders, as Message does with its own text_.
MessageTemplate& messageTemplateFor(int module, int entry) {
    MessageModule* found = findMessageModule(module);
    MessageTemplate* text = found->lookup(entry);
    if (text == nullptr && found->notInstalled()) {
        static MessageTemplate* parameters = new MessageTemplate(MessageTemplate::parametersOnly());
        return *parameters;
    }
    if (text == nullptr) {
        static MessageTemplate* notAvailable = new MessageTemplate("(Message not available)");
        return *notAvailable;
    }
    return *text;
}
