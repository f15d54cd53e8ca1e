// `REObject`, the root of every reverse-engineering model and layout
// object: a serial drawn from one counter of the process, a kind tag, and
// the mark that keeps the script writers from writing an object twice.
#pragma once

#include "foundation/RTTI.h"
#include "foundation/String.h"

#include <memory>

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

    int written = 0;
    int serial;

private:
    mutable std::shared_ptr<bool> alive;
};
