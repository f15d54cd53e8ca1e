// `REDiagram`, one reverse-engineering run: it owns every component of the
// class model a front end builds, adds classes and connections, measures
// the classes, and writes the creation lines of class diagrams and class
// definition matrices.
#pragma once

#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/CVList.h"
#include "reveng/REObject.h"

class REClass;
class REComp;
class REConn;
class REGrModel;

class REDiagram : public REObject {
public:
    // The nine texts: the prefix of the generated diagrams' names, seven
    // texts written after the diagram name, and overwriteDiagrams.
    explicit REDiagram(const String (&texts)[9]);
    REDiagram();
    // Destroys every component, from the last.
    ~REDiagram() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;

    // A new class; a name that a class of the run carries gets "_"
    // appended until none does. The second text is not used.
    REClass* addClass(const String& name, const String& unused);
    // The latest class whose "name" label holds `name`.
    REClass* findClass(const String& name);
    REConn* addConn(const String& connType, REClass* start, REClass* end);
    // An unnamed class for "cad_class", else none.
    REClass* addNode(const String& compType);
    void addReComp(REComp* comp);
    void removeReComp(REComp* comp);
    void calcClassSizes();
    // The trace line and the line that makes `var` a new object of
    // `className` ("CAD" or "CDM") named `name`; answers 0.
    int writeNew(std::ostream& out, const String& className, const String& var, const String& name);

    // Writes the run's import script into `fileName`: 0, or 1 when the file
    // cannot be made or the detection left messages (which stay). The file
    // takes its place only when complete.
    int save(const String& fileName);
    // While a save runs: the run must not be destroyed then.
    bool saving() const { return savingNow; }
    // Whether the latest save answered 1 because its script could not be
    // written (the system's reason and 10202 posted), not for the detection.
    bool scriptUnwritten() const { return unwritten; }

    // Keeps the name index up to date after the labels of a class of this
    // run changed, and when a class leaves it.
    void reindexClass(REClass* cls);
    void unindexClass(REComp* cls);

    String namePrefix;
    // Texts 2 to 8.
    String texts[7];
    String overwriteDiagrams;
    CVList<REComp> reCompSet;
    REGrModel* grModel = nullptr;

private:
    // The layout the latest save made, destroyed by the next or with the
    // run.
    REGrModel* savedModel = nullptr;
    bool savingNow = false;
    bool unwritten = false;
    long nextOrder = 0;
    // The classes by the text of their "name" label, which findClass would
    // otherwise scan every component for.
    std::unordered_map<std::string, std::vector<REComp*>> classesByName;
    std::unordered_map<const REComp*, std::string> indexedName;
};
