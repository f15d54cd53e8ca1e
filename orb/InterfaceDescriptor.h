// InterfaceDescriptor: what a remote interface says about itself, one static
// instance per interface.
//
// Its class name is the class name of new identifiers of the interface, the
// interface name written into every method call and the section tag of the
// interface's part of a state image. Operations are named on the wire by the
// index stored in their table entry; entry 0 is always the image request
// "_packObject()". Signatures appear in failure messages and usage listings,
// never on the wire.
#pragma once

struct OperationEntry {
    const char* signature;
    int index;
};

struct InterfaceDescriptor {
    const char* name;
    const char* className;
    int operationCount;
    const OperationEntry* operations;

    // The entry at a table position, or null outside the table.
    const OperationEntry* entryAt(int position) const {
        return position >= 0 && position < operationCount ? &operations[position] : nullptr;
    }
};

// The entry whose index field is `index`; none found posts FATAL 120045 (the
// index, the interface name) and gives null.
const OperationEntry* findMethodEntry(const InterfaceDescriptor& descriptor, int index);
