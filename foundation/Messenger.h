// Prints one message at once, outside any handler: a MESSAGE as its text on
// standard output, the others on standard error as "WARNING [n]: ",
// "ERROR [n]: " or "FATAL [n]: " and the text (SYSERR and INTERNAL print as
// errors). A program that shows messages elsewhere derives its own messenger;
// making one makes it current.
#pragma once

class Message;

class Messenger {
public:
    // Becomes the current messenger.
    Messenger();
    // Stops being current, when it is.
    virtual ~Messenger();
    Messenger(const Messenger&) = delete;
    Messenger& operator=(const Messenger&) = delete;

    virtual void printInfo(const Message& message);
    virtual void printWarning(const Message& message);
    virtual void printError(const Message& message);
    virtual void printFatal(const Message& message);
};

// The current messenger; a plain Messenger is made when there is none.
Messenger& currentMessenger();
