// `TclOleAutoObject`, the Tcl class "OleAutoObject": an automation object
// that scripts call by member name.
//     set app [OleAutoObject new Some.Application]
//     $app Open file.txt =        ;# any method the class lacks is a member
//     $app property Visible 1
//     $app propertyget Item 2
//     $app knownDispatch Move 00030005 3 1.5
//     $app loadTypeLibrary path
// Objects are not collectable: each lives until the script deletes it, the
// ones made around interfaces met in results included. Names are generated
// as those of collectable objects are: "@OleAutoObject", a hexadecimal
// counter and "&".
#pragma once

#include "script/OleAutoObject.h"
#include "script/TclObject.h"

class TclOleAutoObject : public TclObject, public OleAutoObject {
public:
    // From a ProgID (message 210082 when the server cannot be made).
    TclOleAutoObject(TclClass* cls, const String& progId);
    // Around an interface met in a result, adding one reference.
    TclOleAutoObject(TclClass* cls, platform::Dispatch* dispatch);
    ~TclOleAutoObject() override;

    // A new object of the class "OleAutoObject" around the interface.
    String wrapDispatch(platform::Dispatch* dispatch) override;
};

// Registers the class "OleAutoObject" (superclass "Object").
void registerOleAutoObjectClass();
