/*
 * Holds the components of a run, finds classes by name and turns the model into an import script.
 * Components enter through addReComp and leave through removeReComp, which keep the list, the back
 * pointer and the name index in step; indexedName remembers the key under which classesByName
 * files a class. save checks the target, detects associations, measures the classes, lays them out
 * in a new REGrModel, writes that out and commits the file.
 */
#include "reveng/REDiagram.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <memory>
#include <vector>

#include "foundation/ExceptionHandler.h"
#include "foundation/LocalNames.h"
#include "foundation/Message.h"
#include "foundation/MessageMark.h"
#include "foundation/OutputBeside.h"
#include "foundation/VersionInformation.h"
#include "reveng/REClass.h"
#include "reveng/REConn.h"
#include "reveng/RECreation.h"
#include "reveng/REDefaults.h"
#include "reveng/REGrModel.h"
#include "reveng/REGridPlacement.h"
#include "reveng/RELabel.h"
#include "reveng/REScriptText.h"

REDiagram::REDiagram(const String (&t)[9]) : namePrefix(t[0]), overwriteDiagrams(t[8]) {
    for (int i = 0; i < 7; ++i)
        texts[i] = t[i + 1];
}

REDiagram::REDiagram() = default;

REDiagram::~REDiagram() {
    // The back pointers and the index go first, so a component destroyed in the last loop no
    // longer leads back to this run. The saved layout is deleted while the classes its boxes refer
    // to still exist.
    for (int i = 0; i < reCompSet.count(); ++i)
        reCompSet[i]->reDiagram = nullptr;
    classesByName.clear();
    indexedName.clear();
    delete savedModel;
    if (grModel)
        grModel->setRun(nullptr);
    while (reCompSet.count() > 0)
        reCompSet.deleteLast();
}

const std::type_info& REDiagram::typeInfo() const {
    return typeid(REDiagram);
}

void* REDiagram::castTo(const std::type_info& type) {
    return RTTI::castThrough<REDiagram, REObject>(this, type);
}

String REDiagram::kindTag() const {
    return "diag";
}

REClass* REDiagram::addClass(const String& name, const String&) {
    REClass* cls = RECreation<REClass, REDiagram*>::create(this);
    if (name.length() > 0) {
        String unique = name;
        // The label is set after the search, so the new class cannot match itself. With A and A_
        // taken, a further A becomes A__.
        while (findClass(unique))
            unique += "_";
        cls->setLabel("name", unique);
    }
    return cls;
}

REClass* REDiagram::findClass(const String& name) {
    const auto found = classesByName.find(name.chars());
    if (found == classesByName.end())
        return nullptr;
    // reindexClass appends a relabelled class at the end of its bucket, so position there says
    // nothing about age and diagramOrder decides. The cast holds because reindexClass, which takes
    // an REClass, fills the buckets.
    REComp* latest = nullptr;
    for (REComp* cls : found->second)
        if (!latest || cls->diagramOrder > latest->diagramOrder)
            latest = cls;
    return static_cast<REClass*>(latest);
}

REConn* REDiagram::addConn(const String& connType, REClass* start, REClass* end) {
    return RECreation<REConn, REDiagram*, const String&, REClass*, REClass*>::create(this, connType,
                                                                                     start, end);
}

REClass* REDiagram::addNode(const String& compType) {
    return compType == "cad_class" ? addClass("", "") : nullptr;
}

void REDiagram::addReComp(REComp* comp) {
    // A component belongs to one run at a time, so it leaves its old one first. The order number
    // grows with each addition and is not reused, which makes a re-added component the latest.
    if (comp->reDiagram)
        comp->reDiagram->removeReComp(comp);
    reCompSet.append(comp);
    comp->reDiagram = this;
    comp->diagramOrder = ++nextOrder;
    comp->labelsChanged();
}

void REDiagram::removeReComp(REComp* comp) {
    reCompSet.remove(comp);
    unindexClass(comp);
    if (comp->reDiagram == this)
        comp->reDiagram = nullptr;
}

void REDiagram::reindexClass(REClass* cls) {
    // The old entry is dropped even when the class has left the run or has no name label, and is
    // then not replaced.
    unindexClass(cls);
    if (cls->reDiagram != this)
        return;
    if (RELabel* label = cls->findLabel("name")) {
        const std::string key = label->value().chars();
        classesByName[key].push_back(cls);
        indexedName[cls] = key;
    }
}

void REDiagram::unindexClass(REComp* cls) {
    // The label may already hold a new text, so the bucket is found through the key stored at
    // indexing.
    const auto indexed = indexedName.find(cls);
    if (indexed == indexedName.end())
        return;
    const auto bucket = classesByName.find(indexed->second);
    std::vector<REComp*>& classes = bucket->second;
    classes.erase(std::find(classes.begin(), classes.end(), cls));
    if (classes.empty())
        classesByName.erase(bucket);
    indexedName.erase(indexed);
}

void REDiagram::calcClassSizes() {
    for (int i = reCompSet.count() - 1; i >= 0; --i)
        if (reCompSet[i]->kindCode() == 1)
            reCompSet[i]->calcSize();
}

int REDiagram::writeNew(std::ostream& out, const String& className, const String& var,
                        const String& name) {
    out << "if [info exists debug] {puts \"" << className << " " << traceText(name) << "\"}\n";
    out << "set " << var << " [ " << className << " new " << tclQuote(name, 1, 1) << " ";
    for (const String& text : texts)
        out << tclQuote(text, 1, 1) << " ";
    out << tclQuote(overwriteDiagrams, 1, 1) << " ]\n";
    return 0;
}

namespace {

// The system's text for `error`, then 10202 with the file name; 1.
int notWritable(int error, const String& fileName) {
    errno = error;
    ExceptionHandler& handler = currentExceptionHandler();
    handler.add(systemErrorMessage());
    handler.add(ERROR, 10202) << shownLocalName(fileName.chars());
    return 1;
}

} // namespace

int REDiagram::save(const String& fileName) {
    // Refused before the detection, which may change the model: a save that
    // cannot write its script does nothing.
    unwritten = false;
    const auto refused = [&](int error) {
        unwritten = true;
        return notWritable(error, fileName);
    };
    struct stat target;
    if (fileName.length() == 0)
        return refused(ENOENT);
    if (stat(fileName.chars(), &target) == 0 && S_ISDIR(target.st_mode))
        return refused(EISDIR);
    OutputBeside file(fileName.chars());
    if (!file.isOpen())
        return refused(errno ? errno : EACCES);
    savingNow = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{savingNow};

    std::cout << "Association and accessor method detection." << std::endl;
    // Detection may change the model, so the loop runs over a list taken beforehand rather than
    // over reCompSet. The watch flag tells whether a class still exists; one destroyed meanwhile
    // is skipped without touching its pointer.
    std::vector<std::pair<REClass*, std::shared_ptr<const bool>>> classes;
    for (int i = 0; i < reCompSet.count(); ++i)
        if (reCompSet[i]->kindCode() == 1)
            classes.emplace_back(static_cast<REClass*>(reCompSet[i]), reCompSet[i]->watch());
    for (auto& [cls, live] : classes) {
        if (!*live)
            continue;
        cls->detectAssocAndAccessors();
        if (commandHasErrors())
            return 1;
    }

    std::cout << "Calculating class sizes." << std::endl;
    calcClassSizes();
    REGrModel* previous = savedModel;
    savedModel = new REGrModel(this);
    delete previous;
    std::unique_ptr<REAlgorithm> placement;
    // Any other text, an empty one included, selects the grid.
    if (REDefaults::Algo == "Simple") {
        placement = std::make_unique<RESimplePlacement>();
        std::cout << "Setting up simple placement." << std::endl;
    } else {
        placement = std::make_unique<REGridPlacement>();
        std::cout << "Setting up grid placement." << std::endl;
    }
    std::cout << "Creating diagram layout." << std::endl;
    placement->place(savedModel);
    std::cout << "Creating import tool scripts." << std::endl;
    std::ostream& out = file.out();
    out << "# Import Tool script generated by Reverse Engineering\n";
    out << "# generated for version: " << versionString() << "\n";
    out << "\nCVShRegister::importTool\n\n";
    // Must exist before the write, so that the written marks set during it can be taken back if
    // the commit fails.
    WrittenRecord marks;
    savedModel->write(out);
    out << "\n";
    // Cleared so that an old error is not reported for this commit; if the commit fails without
    // setting a code, EIO is given.
    errno = 0;
    if (!file.commit()) {
        // What the script would have held is written by the next save.
        marks.takeBack();
        return refused(errno ? errno : EIO);
    }
    std::cout << "Finished." << std::endl;
    return 0;
}
