/*
 * Manages loans of class definition matrices, from look-up or creation in the repository to saving
 * or removal. `acquire` either revives a returned loan or makes a new one, and the state in
 * `DiagramInfo` then decides what `finish` or the destructor does with the editor and the file.
 * `load` is a separate path for display that makes no entry and creates no file. The system and
 * configuration versions must be set before files can be looked up or created.
 */
#include "diagram/DiagramCollection.h"

#include <vector>

#include "content/FIMatrix.h"
#include "context/ClientContext.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "foundation/Message.h"
#include "orb/ORB_object.h"
#include "repository/ConfigVersion.h"
#include "repository/File_handle.h"
#include "repository/FileVersion.h"
#include "repository/ItemKeeper.h"
#include "repository/Matrix.h"
#include "repository/PhaseVersion.h"
#include "repository/SystemVersion.h"
#include "repository/WorkItem.h"

namespace {

void announce(int number, const String& className, const String& fileType) {
    Message& message = infoMessage(number);
    message << className << fileType;
    message.print();
}

// Views the same repository object as a matrix by way of its proxy; a nil version gives a nil
// matrix.
Matrix matrixOf(const FileVersion& version) {
    return version.isNil() ? Matrix() : Matrix(ORB_object(version.proxy()));
}

} // namespace

DiagramInfo::DiagramInfo(const SystemVersion& systemVersion, const Matrix& matrix, int created, FIMatrix* editor)
    : systemVersion(systemVersion), matrix(matrix), editor(editor) {
    // State 4 tells `acquire` that the edit failed, so that it makes no entry.
    if (editor->edit(matrix) != 0)
        state = 4;
    else
        state = created ? 0 : 2;
}

DiagramInfo::~DiagramInfo() {
    if (state == 4)
        return;
    // The editor lets go of the matrix before the file may be removed from the repository. After
    // `giveBack` the pointer is null and there is nothing to unload.
    if (editor)
        editor->unload();
    if (state == 0 || state == 1)
        removeCreatedFile();
}

void DiagramInfo::removeCreatedFile() {
    if (!systemVersion.isNil() && !matrix.isNil())
        systemVersion->remove(FileVersion(ORB_object(matrix.proxy())));
}

// Returning keeps the knowledge of whether the file was created for the loan: 0 becomes 1 and 2
// becomes 3. `lendAgain` reverses this, so a created file still counts as created after any number
// of returns.
void DiagramInfo::giveBack() {
    if (state == 0)
        state = 1;
    else if (state == 2)
        state = 3;
    if (editor) {
        editor->unload();
        editor = nullptr;
    }
}

int DiagramInfo::lendAgain(FIMatrix* borrower) {
    if (state != 1 && state != 3)
        return 0;
    if (borrower->edit(matrix) != 0) {
        state = 4;
        return -1;
    }
    editor = borrower;
    state = state == 1 ? 0 : 2;
    return 0;
}

int DiagramInfo::finish() {
    switch (state) {
    case 0:
    case 2:
        // A failed save leaves before the state changes, so the editor keeps the matrix and
        // `finish` can be called again.
        if (editor->save() != 0)
            return -1;
        editor->quit();
        state = 4;
        return 0;
    case 1:
        // The file was created for this loan and given back without a finished edit, so it goes.
        // State 4 then keeps the destructor from removing it a second time.
        removeCreatedFile();
        state = 4;
        return 0;
    default:
        state = 4;
        return 0;
    }
}

DiagramCollection::DiagramCollection(const String& fileType, const String& itemType)
    : fileType(fileType), itemType(itemType),
      entries(hashString) {
    // Without a context there is no phase version to ask.
    if (ClientContext* context = ClientContext::existing())
        phaseVersion = context->currentPhase();
}

DiagramCollection::~DiagramCollection() {
    clear();
}

Matrix DiagramCollection::findMatrix(const String& className) {
    if (systemVersion.isNil() || configVersion.isNil())
        return Matrix();
    return matrixOf(systemVersion->findFileVersion(className, fileType));
}

DiagramInfo* DiagramCollection::acquire(FIMatrix* editor, const String& className) {
    if (DiagramInfo* known = entries.find(className)) {
        // A class has one borrower at a time; a second request is refused until the first loan is
        // returned or finished.
        if (known->isLent()) {
            postMessage(ERROR, 251009) << className;
            return nullptr;
        }
        if (known->lendAgain(editor) != 0)
            return nullptr;
        announce(251013, className, fileType);
        return known;
    }
    if (systemVersion.isNil() || configVersion.isNil())
        return nullptr;
    Matrix matrix = findMatrix(className);
    // Remembered because it sets the starting state, 0 or 2, and with it whether an unfinished
    // loan takes the file away again. It also picks the message.
    const int created = matrix.isNil() ? 1 : 0;
    if (created) {
        matrix = matrixOf(systemVersion->createFileVersion(className, itemType, 0, fileType, File::matrix,
                                                           configVersion));
        if (matrix.isNil())
            return nullptr;
    }
    announce(created ? 251012 : 251013, className, fileType);
    auto* info = new DiagramInfo(systemVersion, matrix, created, editor);
    if (info->state == 4) {
        delete info;
        return nullptr;
    }
    // Entered only once the edit has succeeded, so a failed first loan leaves no entry behind.
    entries.put(className, info);
    return info;
}

int DiagramCollection::load(FIMatrix* editor, const String& className) {
    Matrix found;
    if (matrixToLoad(className, found) != 0)
        return -1;
    // Reached only after a clean look-up; when that fails, the editor keeps what it shows.
    return load(editor, found);
}

// Looks in three places in turn: the entries of this collection, the own system version, then the
// system version that owns the class's definition according to the phase version. The first matrix
// found wins, and a failure stops the search.
int DiagramCollection::matrixToLoad(const String& className, Matrix& found) {
    const MessageMark mark;
    // A look-up whose reply was lost or unreadable answers nil too; that is
    // no "there is none", and the next one would ask a failing server again.
    const auto failed = [&] { return mark.anyErrorSince(); };
    found = Matrix();
    if (DiagramInfo* known = entries.find(className))
        found = known->matrix;
    if (found.isNil())
        found = findMatrix(className);
    if (found.isNil() && !failed() && !phaseVersion.isNil() && !configVersion.isNil() && !systemVersion.isNil()) {
        const WorkItem definition = phaseVersion->findDefinition(className, itemType, configVersion);
        if (!definition.isNil() && !failed()) {
            const SystemVersion owner(ORB_object(definition->owner.proxy()));
            if (!owner.isNil() && !failed())
                found = matrixOf(owner->findFileVersion(className, fileType));
        }
    }
    if (!failed())
        return 0;
    // An error posted during the search discards even a matrix that was found, so the caller gets
    // either an answer with 0 or nil with -1.
    found = Matrix();
    return -1;
}

int DiagramCollection::load(FIMatrix* editor, const Matrix& found) {
    if (found.isNil()) {
        // An editor with neither matrix nor rows is already empty and is left alone.
        if (!editor->matrix.isNil() || editor->firstRow())
            editor->unload();
        return 0;
    }
    return editor->load(found);
}

int DiagramCollection::finish(DiagramInfo* info) {
    if (info->finish() != 0)
        return -1;
    // The entry is found by its loan: a renamed file keeps its entry under
    // the new name.
    forget(info);
    // By now the state is 4, so the destructor leaves editor and file alone. The caller's pointer
    // is dead after 0 but still valid after -1.
    delete info;
    return 0;
}

// The loans are gathered first and deleted after the dictionary is empty, so no entry points to a
// deleted loan while the destructors unload editors and remove created files.
void DiagramCollection::clear() {
    std::vector<DiagramInfo*> values;
    DictIter<String, DiagramInfo> it(entries);
    for (Assoc<String, DiagramInfo>* entry = it.first(); entry; entry = it.next())
        values.push_back(entry->value);
    entries.clear(1);
    for (DiagramInfo* info : values)
        delete info;
}

// The collection takes the loan over: `clear` and `finish` delete it, so it must come from `new`.
void DiagramCollection::insert(const String& className, DiagramInfo* info) {
    entries.put(className, info);
}

void DiagramCollection::forget(const String& className) {
    entries.remove(className);
}

void DiagramCollection::forget(DiagramInfo* info) {
    std::vector<String> keys;
    DictIter<String, DiagramInfo> it(entries);
    for (Assoc<String, DiagramInfo>* entry = it.first(); entry; entry = it.next())
        if (entry->value == info)
            keys.push_back(entry->key);
    // The keys are copied out before this, since removing entries during the walk would change the
    // dictionary under its iterator.
    for (const String& key : keys)
        entries.remove(key);
}
