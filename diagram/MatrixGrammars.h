// The grammars of attribute and operation lines. An attribute line:
// optional marks "/" (derived), "$" (class feature), "*" (key), a name, an
// optional ":" type and an optional "=" initial value. An operation line: an
// optional visibility mark, "$", a name, a parameter list, a ":" return type
// (only after a parameter list) and "{abstract}". The marks and values
// become properties of the component, names and types item references. The
// matrix productions find or create a row per line and a cell per
// parameter; without a matrix they only check.
#pragma once

#include "diagram/TextAssembly.h"
#include "foundation/String.h"

class FIComponent;
class FILabel;
class FIRow;
class QualSpec;
class ReuseMatrix;

class OmtAttrParser {
public:
    virtual ~OmtAttrParser() = default;
    // One attribute at the position: 0, or -1 when nothing was read.
    int parse(const String& text, unsigned& position, int build);
    // The stored line as it stands: marks, type and value are part of it.
    void composeText(TextAssembly& output, FIComponent* component);
    virtual void addNameRef(FILabel* label, const QualSpec& qualifier, int begin, int length);
    // The component (with labels) of the attribute of that name.
    virtual FIComponent* component(const String& name) = 0;
    virtual QualSpec qualifier() = 0;

    int allowMarks = 1;
};

class MtxProduction {
public:
    virtual ~MtxProduction() = default;
    // One line (or part of one) at the position: 0 or -1.
    virtual int parse(const String& text, unsigned& position, ReuseMatrix* matrix, FIRow* row) = 0;
};

class MtxClassAttr : public MtxProduction, public OmtAttrParser {
public:
    int parse(const String& text, unsigned& position, ReuseMatrix* matrix, FIRow* row) override;
    FIComponent* component(const String& name) override;
    QualSpec qualifier() override;

    // Of the current parse; null while only checking.
    ReuseMatrix* matrix = nullptr;
};

class MtxClassOper : public MtxProduction {
public:
    int parse(const String& text, unsigned& position, ReuseMatrix* matrix, FIRow* row) override;
    // The shown line: the mark of the access when `marks` (marksOn()), the
    // stored text with the parameters put back into its list.
    void composeText(TextAssembly& output, FIRow* row, bool marks);
    void appendParameters(TextAssembly& output, FIRow* row);
    // "K5_show_visibility" for the type of the current phase.
    static bool marksOn();
};

class MtxParamList : public MtxProduction {
public:
    int parse(const String& text, unsigned& position, ReuseMatrix* matrix, FIRow* row) override;

    int openPos = -1;
    // Where ")" was read, -1 when it was not.
    int closePos = -1;
};

class MtxOperParam : public MtxProduction {
public:
    int parse(const String& text, unsigned& position, ReuseMatrix* matrix, FIRow* row) override;

    // 1 when a "," followed.
    int moreFollows = 0;
};
