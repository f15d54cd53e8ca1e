// The answers a lower folder asks for and a higher one gives, installed
// before anything asks: the foundation's fatal errors posted as messages,
// the scripting host's conversions of the console's text and of local
// names, the client context as the repository sees it, then the bodies of
// the repository's content methods. The list runs from the lowest layer
// up, so that a program of the lower layers alone (a test program) installs
// a leading part of it, in the same order as the program's start-up.
#pragma once

// Each is declared by its own folder's header as well; naming them here
// keeps this header free of those folders.
void installFatalMessages();   // foundation/ExceptionHandler.h
void installTextConversions(); // script/TclText.h
void installContextView();     // context/ClientContext.h
void installContentMethods();  // content/PropertyEditingClasses.h

// The highest layer whose inversion a program has.
enum class InversionLayer { foundation, script, context, content };

// Installs the inversions of the layers up to `top`, lowest first; those
// above it are never named, so the program need not link them.
template <InversionLayer top> void installInversionsUpTo() {
    installFatalMessages();
    if constexpr (top >= InversionLayer::script)
        installTextConversions();
    if constexpr (top >= InversionLayer::context)
        installContextView();
    if constexpr (top >= InversionLayer::content)
        installContentMethods();
}

// The program's start-up: all of them.
void installInversions();
