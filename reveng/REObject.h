// `REObject`, the root of every reverse-engineering model and layout
// object: a serial drawn from one counter of the process, a kind tag, and
// the mark that keeps the script writers from writing an object twice.
#pragma once

#include "foundation/RTTI.h"
#include "foundation/String.h"

#include <memory>
#include <utility>
#include <vector>

class REObject : public virtual RTTI {
public:
    REObject();
    REObject(const REObject&) = delete;
    REObject& operator=(const REObject&) = delete;
    ~REObject() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    virtual String kindTag() const;

    // The kind tag and the serial in at least four lower-case hexadecimal
    // digits: the object's variable in the import script.
    String uniqueId() const;

    // The name a script knows the object by: its command's name, or the
    // unique id of an object that has none.
    String scriptName();

    // The value the next object will take.
    static int nextSerial();

    // A mark that turns false when the object is destroyed: what calls out
    // to a script, which may destroy objects, checks it afterwards.
    std::shared_ptr<const bool> watch() const;

    // Sets `written`; while a save keeps a `WrittenRecord`, the object is
    // noted there, so that a save that fails can take the mark back.
    void markWritten();

    int written = 0;
    int serial;

private:
    mutable std::shared_ptr<bool> alive;
};

// The objects one save marks as written, while it runs: a save that fails
// takes the marks back, so that its retry writes the whole model again.
class WrittenRecord {
public:
    WrittenRecord();
    ~WrittenRecord();
    WrittenRecord(const WrittenRecord&) = delete;
    WrittenRecord& operator=(const WrittenRecord&) = delete;

    // Clears the mark of every object noted that is still alive.
    void takeBack();

private:
    friend class REObject;
    static WrittenRecord* current;
    WrittenRecord* outer;
    std::vector<std::pair<REObject*, std::shared_ptr<const bool>>> marked;
};
