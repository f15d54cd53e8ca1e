#include "context/RenamedContext.h"

#include "context/ClientContext.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/PhaseVersion.h"
#include "repository/System.h"
#include "repository/SystemVersion.h"

RenamedContext::RenamedContext() {
    ClientContext* context = ClientContext::global();
    ids_ = context->currentLevelIds();
    system_ = context->currentSystem();
    if (!system_.isNil()) {
        system_.proxy()->guardAccess();
        const System system = system_.proxy()->system;
        if (!system.isNil()) {
            system.proxy()->guardAccess();
            systemType_ = system.proxy()->type;
            systemItem_ = system.proxy()->item;
        }
    }
    file_ = context->currentFile();
    if (!file_.isNil()) {
        file_.proxy()->guardAccess();
        const File file = file_.proxy()->file;
        if (!file.isNil()) {
            file.proxy()->guardAccess();
            fileType_ = file.proxy()->type;
            fileItem_ = file.proxy()->item;
        }
    }
}

void RenamedContext::follow(const Item& newSystemItem, const Item& newFileItem) {
    ClientContext* context = ClientContext::global();
    SystemVersion system = system_;
    if (!newSystemItem.isNil()) {
        const PhaseVersion phase = context->currentPhase();
        if (!phase.isNil()) {
            const SystemVersion found = phase.proxy()->findSystemVersion(newSystemItem, systemType_);
            if (!found.isNil())
                system = found;
        }
        if (!system.isNil())
            ids_.changeAt(5, system.proxy()->obid().text());
    }
    if (!newFileItem.isNil()) {
        FileVersion file = file_;
        if (!system.isNil()) {
            const FileVersion found = system.proxy()->findFileVersion(newFileItem, fileType_);
            if (!found.isNil())
                file = found;
        }
        if (!file.isNil())
            ids_.changeAt(6, file.proxy()->obid().text());
    }
    if (!newSystemItem.isNil() || !newFileItem.isNil())
        context->setLevelIds(ids_);
}
