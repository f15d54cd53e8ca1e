// The plain messenger on the standard streams.
#include "foundation/Messenger.h"

#include "foundation/ConsoleText.h"
#include "foundation/Message.h"

#include <iostream>

namespace {
Messenger* current = nullptr;
// The plain messenger made on demand; kept for the next time no other one is
// current.
Messenger* plain = nullptr;

void printTagged(const char* tag, const Message& message) {
    std::cerr << tag << " [" << message.number() << "]: " << consoleText(message.textTemplate()) << std::endl;
}
} // namespace

Messenger::Messenger() {
    current = this;
}

Messenger::~Messenger() {
    if (current == this) {
        current = nullptr;
    }
}

void Messenger::printInfo(const Message& message) {
    std::cout << consoleText(message.textTemplate()) << std::endl;
}

void Messenger::printWarning(const Message& message) {
    printTagged("WARNING", message);
}

void Messenger::printError(const Message& message) {
    printTagged("ERROR", message);
}

void Messenger::printFatal(const Message& message) {
    printTagged("FATAL", message);
}

Messenger& currentMessenger() {
    if (current == nullptr) {
        if (plain == nullptr) {
            plain = new Messenger();
        }
        current = plain;
    }
    return *current;
}
