// The stretch of a text that an item reference names: where it starts and
// how long it is, each -1 for "from the start" and "to the end". Label item
// references and property item references cut their names the same way.
#pragma once

#include "foundation/String.h"

// The text without the characters the locale classifies as white space.
String withoutSpace(const String& text);

// The stretch as written (`spacedName`) and without white space (`name`);
// both empty when the stretch does not lie inside the text. Positions below
// -1 name no stretch: they come only from the server.
void cutNameStretch(const String& text, int nameBegin, int nameLength, String& spacedName,
                    String& name);

// Moves one end of a reference's stretch (`field` is its `nameBegin` or
// `nameLength`): nothing when it stays; else the reference is modified and
// cuts its name again.
template <class Ref> void moveStretch(Ref& ref, int Ref::*field, int value) {
    if (ref.*field == value)
        return;
    ref.*field = value;
    ref.setState(3);
    ref.recomputeName();
}
