// The answer a front-end script gives to a model question (is this an
// association attribute, an accessor): the object's own Tcl method of that
// name, called through its class and asked to complain, and one decimal
// integer read at the start of its result, 0 when there is none. Whether the
// method failed is not looked at; its messages stay.
#pragma once

class TclObject;

int scriptAnswer(TclObject* object, const char* method);
