// `DiagramCollection`, the dictionary of the class definition files of one
// diagram: per class name it finds the file in the repository, creates it
// when missing, lends it to a matrix model for editing and keeps track of
// the loan (`DiagramInfo`); it also reads class definitions for display.
#pragma once

#include "foundation/Dictionary.h"
#include "foundation/String.h"
#include "repository/ConfigVersion_handle.h"
#include "repository/Matrix_handle.h"
#include "repository/PhaseVersion_handle.h"
#include "repository/SystemVersion_handle.h"

class FIMatrix;

// One loan. States: 0 lent, file created for it; 1 returned, file created;
// 2 lent, file existed; 3 returned, file existed; 4 finished.
class DiagramInfo {
public:
    // The editor is asked to edit the matrix at once; a failed edit leaves
    // state 4.
    DiagramInfo(const SystemVersion& systemVersion, const Matrix& matrix, int created, FIMatrix* editor);
    DiagramInfo(const DiagramInfo&) = delete;
    DiagramInfo& operator=(const DiagramInfo&) = delete;
    // A file created for a loan that never finished goes again.
    ~DiagramInfo();

    int isLent() const { return state == 0 || state == 2; }
    void giveBack();
    // 0, or -1 when the edit failed.
    int lendAgain(FIMatrix* borrower);
    // 0, or -1 when the save failed and the loan stays as it was.
    int finish();

    int state = 4;
    SystemVersion systemVersion;
    Matrix matrix;
    // The borrower, not owned; null after the file was returned.
    FIMatrix* editor = nullptr;

private:
    void removeCreatedFile();
};

class DiagramCollection {
public:
    // The phase version is the client context's current one.
    DiagramCollection(const String& fileType, const String& itemType);
    DiagramCollection(const DiagramCollection&) = delete;
    DiagramCollection& operator=(const DiagramCollection&) = delete;
    virtual ~DiagramCollection();

    // The entry lent to the editor, or null (messages posted or printed).
    DiagramInfo* acquire(FIMatrix* editor, const String& className);
    // Reads the class definition for display: 0, or -1 when the read
    // failed; a class without one leaves the editor empty and answers 0.
    int load(FIMatrix* editor, const String& className);
    // The two halves of `load`: the class definition it would read (nil
    // when there is none; 0, or -1 with the messages when a look-up
    // failed), then the read of what was found.
    int matrixToLoad(const String& className, Matrix& found);
    int load(FIMatrix* editor, const Matrix& found);
    int finish(DiagramInfo* info);
    void clear();
    void insert(const String& className, DiagramInfo* info);
    // The entry goes, its loan stays the caller's.
    void forget(const String& className);
    // The same for every name the entry stands under.
    void forget(DiagramInfo* info);

    void setConfigVersion(const ConfigVersion& version) { configVersion = version; }
    void setSystemVersion(const SystemVersion& version) { systemVersion = version; }

    ConfigVersion configVersion;
    PhaseVersion phaseVersion;
    SystemVersion systemVersion;
    String fileType;
    String itemType;
    Dictionary<String, DiagramInfo> entries;

private:
    // Without a configuration or a system version nothing is looked up.
    Matrix findMatrix(const String& className);
};
