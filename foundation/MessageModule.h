// Message modules: the texts of one thousand message numbers each, read from
// the module's message file at the first message of the module and kept for
// the whole run. Module 1, the loader's own messages, is built into the
// program so that a missing or broken message file can still be reported.
//
// When the directory of the message files is missing altogether (no
// installation where the program looks for one), that is said once in the
// run (ERROR 1006, naming the directories looked in), and the messages of
// every module without a file read as their parameters, "(no text: a, b)".
#pragma once

#include "foundation/CVList.h"
#include "foundation/Dictionary.h"
#include "foundation/MessageTemplate.h"
#include "foundation/String.h"

class MessageModule : public Dictionary<int, MessageTemplate> {
public:
    // Registers the module and loads its message file. The very first module
    // registers the built-in module 1 before itself. Registering comes before
    // loading: messages posted while the file is read (a syntax error in
    // module 11's own file, say) then find this module and read as not
    // available instead of loading the file again.
    explicit MessageModule(int module);
    // Removes the module from the registry and deletes its texts.
    ~MessageModule() override;

    // Reads the message file: 0 when it was read (duplicates are warned
    // about), -1 when it could not be read or had a syntax error, or when
    // there are no message files at all.
    int load();

    // The text of an entry, or null after posting ERROR 1004 (the file failed
    // to load) or ERROR 1005 (no such entry). While the module is loading its
    // texts are not available and nothing is posted.
    MessageTemplate* lookup(int entry);

    // Stores or replaces the text of an entry; a replaced text is not deleted.
    void define(int entry, MessageTemplate* text);

    int module() const { return module_; }
    // 0 when loaded or built in, -1 when loading failed.
    int status() const { return status_; }
    // The load failed because no message directory exists.
    bool notInstalled() const { return notInstalled_; }

private:
    struct BuiltIn {};
    // The built-in module 1.
    explicit MessageModule(BuiltIn);

    void registerModule();

    int module_;
    int status_ = 0;
    bool notInstalled_ = false;
    bool loading = false;
};

// Every module created so far, in creation order; never emptied while the
// program runs.
CVList<MessageModule>& messageModules();

// The number of the message that says no message files were found. It is
// posted once in the run: whoever drops the messages of a look-up keeps it.
inline constexpr int noMessageFilesMessage = 1006;

// The module of a number: the first registered one, created and loaded when
// there is none.
MessageModule* findMessageModule(int module);

// The text of module and entry, or "(Message not available)"; without any
// message files, the parameters alone.
MessageTemplate& messageTemplateFor(int module, int entry);

// The directory that holds the message files. Empty (the default) means
// "etc/message" under the first installation root that has the module's
// file; a directory set here (tests do) is used instead.
void setMessageDirectory(const String& directory);
const String& messageDirectory();

// The path of a module's message file: "message." and the module number in
// decimal, in the message directory; relative ("etc/message/message.N") when
// no installation root has it.
String messageFilePath(int module);
