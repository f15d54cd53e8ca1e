// The search of an interface's operation table by wire index.
#include "orb/InterfaceDescriptor.h"

#include "foundation/ExceptionHandler.h"

const OperationEntry* findMethodEntry(const InterfaceDescriptor& descriptor, int index) {
    for (int i = 0; i < descriptor.operationCount; ++i)
        if (descriptor.operations[i].index == index)
            return &descriptor.operations[i];
    currentExceptionHandler().add(FATAL, 120045) << index << descriptor.name;
    return nullptr;
}
