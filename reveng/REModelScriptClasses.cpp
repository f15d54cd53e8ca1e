// The twelve script classes of the reverse-engineering model: factories,
// method tables and handlers, and the registered-class slots that make
// native code create wrappers.
#include "reveng/REModelScriptClasses.h"

#include "reveng/RECreation.h"
#include "reveng/REScriptKit.h"
#include "reveng/TclREAttrib.h"
#include "reveng/TclREClass.h"
#include "reveng/TclREComp.h"
#include "reveng/TclREConn.h"
#include "reveng/TclREDefaults.h"
#include "reveng/TclREDiagram.h"
#include "reveng/TclREGen.h"
#include "reveng/TclRELabel.h"
#include "reveng/TclREMethod.h"
#include "reveng/TclREObject.h"
#include "reveng/TclREParam.h"
#include "reveng/TclREProperty.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace rescript {
// The handlers below pass these same class names as text when they look up the object a script
// word stands for, so the spelling must agree in both places.
RESCRIPT_CLASS_NAME(REObject);
RESCRIPT_CLASS_NAME(REComp);
RESCRIPT_CLASS_NAME(REAttrib);
RESCRIPT_CLASS_NAME(REClass);
RESCRIPT_CLASS_NAME(REMethod);
RESCRIPT_CLASS_NAME(REParam);
RESCRIPT_CLASS_NAME(REGen);
RESCRIPT_CLASS_NAME(REConn);
RESCRIPT_CLASS_NAME(RELabel);
RESCRIPT_CLASS_NAME(REProperty);
RESCRIPT_CLASS_NAME(REDefaults);
RESCRIPT_CLASS_NAME(REDiagram);
} // namespace rescript

using namespace rescript;

namespace {

// The error number diagramDelete reports, together with the run's name.
constexpr int stillSaving = 210095;

// --- Factories ---------------------------------------------------------------

// {class, "new", diagram, connection type, start class, end class}.
TclObject* connFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    // Six words: the class, "new", and the four values. Any other count leaves an error and makes
    // nothing.
    if (objc != 6) {
        wrongArgsError(cls->name(), "new");
        return nullptr;
    }
    REDiagram* diagram = nullptr;
    REClass* start = nullptr;
    REClass* end = nullptr;
    String text;
    // All four words are read before the connection is made, so a bad one leaves nothing half
    // built. The connection type is plain text between the object words, which is why this class
    // has a factory of its own.
    if (!object(objv[2], "REDiagram", diagram, false) ||
        !object(objv[4], "REClass", start, false) || !object(objv[5], "REClass", end, false) ||
        !windowsText(objv[3], text))
        return nullptr;
    return TclREConn::make(cls, diagram, text, start, end);
}

// {class, "new", up to nine texts}.
TclObject* diagramFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    // Eleven words are the class, "new" and nine texts. This limit and the size of the texts array
    // below belong together: raising one without the other would let the copy run past the array.
    if (objc > 11) {
        wrongArgsError(cls->name(), "new");
        return nullptr;
    }
    std::vector<String> given;
    if (!windowsWords(objc - 2, objv + 2, given))
        return nullptr;
    // Texts not given stay empty. With three words after "new", the first three entries are filled
    // and the other six remain empty strings.
    String texts[9];
    std::copy(given.begin(), given.end(), texts);
    return TclREDiagram::make(cls, texts);
}

// --- REComp ------------------------------------------------------------------

// The method's words after its name as the system's text.
using Texts = std::vector<String>;

// The text at `at`, or `otherwise` for a word not given.
String textOr(const Texts& texts, std::size_t at, const char* otherwise) {
    // Only a missing word gets the default; a word given as an empty string is kept as empty. For
    // two texts, asking for index 2 with "comp" gives "comp".
    return at < texts.size() ? texts[at] : String(otherwise);
}

// The handlers share this pattern: find the native object, check the word count, convert the
// words, then act. The count includes the object and the method name, so 4 means exactly two texts
// and t[0] and t[1] exist. The checks stop at the first failure, before the component is touched.
int compSetLabel(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REComp* comp = self<REComp>(o, "REComp");
    Texts t;
    if (!comp || !wordCountWithin(o, objc, objv, 4, 4) || !windowsWords(objc - 2, objv + 2, t))
        return TCL_ERROR;
    // setLabel is virtual, so on a method a "name_type" label is parsed here just as it is from
    // native code.
    setName(comp->setLabel(t[0], t[1]));
    return done();
}

int compSetProp(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REComp* comp = self<REComp>(o, "REComp");
    Texts t;
    if (!comp || !wordCountWithin(o, objc, objv, 4, 5) || !windowsWords(objc - 2, objv + 2, t))
        return TCL_ERROR;
    // The item defaults to "comp". On a label that sends the property to the label's owner, as
    // RELabel::setProp does, so a script must name another item to put a property on the label
    // itself.
    setName(comp->setProp(t[0], t[1], textOr(t, 2, "comp")));
    return done();
}

int compFindLabel(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REComp* comp = self<REComp>(o, "REComp");
    Texts t;
    // One text, the label's name. On a label the search runs among the labels of its owner.
    if (!comp || !wordCountWithin(o, objc, objv, 3, 3) || !windowsWords(objc - 2, objv + 2, t))
        return TCL_ERROR;
    setName(comp->findLabel(t[0]));
    return done();
}

int compFindProp(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REComp* comp = self<REComp>(o, "REComp");
    Texts t;
    if (!comp || !wordCountWithin(o, objc, objv, 3, 4) || !windowsWords(objc - 2, objv + 2, t))
        return TCL_ERROR;
    // Uses the same default item as compSetProp, so a property set without an item is also looked
    // for without one.
    setName(comp->findProp(t[0], textOr(t, 1, "comp")));
    return done();
}

// --- Members -----------------------------------------------------------------

int attribIsAssocAttr(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REAttrib* attrib = self<REAttrib>(o, "REAttrib");
    if (!attrib || !wordCountWithin(o, objc, objv, 2, 2))
        return TCL_ERROR;
    // The qualified call bypasses virtual dispatch: the answer is REAttrib's own, even if a
    // derived class overrides the function.
    setInteger(attrib->REAttrib::isAssocAttr());
    return done();
}

int methodIsAccessor(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REMethod* method = self<REMethod>(o, "REMethod");
    if (!method || !wordCountWithin(o, objc, objv, 2, 2))
        return TCL_ERROR;
    // Qualified for the same reason as in attribIsAssocAttr; REMethod's own version answers 0.
    setInteger(method->REMethod::isAccessor());
    return done();
}

int methodAddParam(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REMethod* method = self<REMethod>(o, "REMethod");
    Texts t;
    if (!method || !wordCountWithin(o, objc, objv, 2, 3) || !windowsWords(objc - 2, objv + 2, t))
        return TCL_ERROR;
    // Without a text the parameter is still made and added, but gets no "name_type" label, because
    // addParam skips an empty text.
    setName(method->addParam(textOr(t, 0, "")));
    return done();
}

// --- REClass -----------------------------------------------------------------

template <auto add> int classAddMember(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    // One handler serves both addMethod and addAttrib; the member function to call is the template
    // argument, fixed when the method table is built.
    REClass* cls = self<REClass>(o, "REClass");
    Texts t;
    if (!cls || !wordCountWithin(o, objc, objv, 2, 4) || !windowsWords(objc - 2, objv + 2, t))
        return TCL_ERROR;
    // Both texts are optional and missing ones are passed as empty strings, so a script can make a
    // bare member and label it later.
    auto* member = (cls->*add)(textOr(t, 0, ""), textOr(t, 1, ""));
    setName(member);
    return doneMaking(member);
}

int classAddGeneralization(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REClass* cls = self<REClass>(o, "REClass");
    REClass* super = nullptr;
    int overlapping = 0;
    // The fourth word is read only when it is there; otherwise overlapping stays 0. A fourth word
    // that is not an integer fails the call before any generalization is added.
    if (!cls || !wordCountWithin(o, objc, objv, 3, 4) ||
        !object(objv[2], "REClass", super, false) || (objc > 3 && !integer(objv[3], overlapping)))
        return TCL_ERROR;
    setName(cls->addGeneralization(super, overlapping));
    return done();
}

int classGetName(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REClass* cls = self<REClass>(o, "REClass");
    if (!cls || !wordCountWithin(o, objc, objv, 2, 2))
        return TCL_ERROR;
    setText(cls->getName());
    return done();
}

// --- REGen, RELabel ----------------------------------------------------------

int genOverlapping(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REGen* gen = self<REGen>(o, "REGen");
    if (!gen || !wordCountWithin(o, objc, objv, 2, 3))
        return TCL_ERROR;
    // Two words, the object and the method name, ask for the value; a third one sets it.
    if (objc == 2) {
        setInteger(gen->overlapping);
        return TCL_OK;
    }
    int value = 0;
    // The value is read into a local first, so a bad word leaves the field unchanged.
    if (!integer(objv[2], value))
        return TCL_ERROR;
    gen->overlapping = value;
    // Setting answers with an empty result instead of the new value.
    Tcl_ResetResult(interp());
    return TCL_OK;
}

// Reads or changes a label's text through its accessors. The change must go through the setter,
// not straight to the field, because setName and setValue tell the owner that its labels changed.
template <const String& (RELabel::*get)() const, void (RELabel::*set)(const String&)>
int labelText(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    RELabel* label = self<RELabel>(o, "RELabel");
    Texts t;
    if (!label || !wordCountWithin(o, objc, objv, 2, 3) || !windowsWords(objc - 2, objv + 2, t))
        return TCL_ERROR;
    // Three words mean that a new text was given; t[0] exists only then.
    if (objc == 3) {
        (label->*set)(t[0]);
        Tcl_ResetResult(interp());
    } else {
        // Reading returns the current text and leaves the owner untouched.
        setText((label->*get)());
    }
    return TCL_OK;
}

// --- REDefaults --------------------------------------------------------------

template <void (*set)(double)> int realSetting(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    // Settings can be changed here but not read: exactly one value must follow the method name.
    double value = 0;
    // The object is looked up only to check its type. The setter is a plain function that gets the
    // value and no object, so the setting does not belong to the REDefaults object it was called
    // on.
    if (!self<REDefaults>(o, "REDefaults") || !wordCountWithin(o, objc, objv, 3, 3) ||
        !real(objv[2], value))
        return TCL_ERROR;
    set(value);
    Tcl_ResetResult(interp());
    return done();
}

// The integer counterpart of realSetting, with the same word count and the same empty result.
template <void (*set)(int)> int intSetting(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    int value = 0;
    if (!self<REDefaults>(o, "REDefaults") || !wordCountWithin(o, objc, objv, 3, 3) ||
        !integer(objv[2], value))
        return TCL_ERROR;
    set(value);
    Tcl_ResetResult(interp());
    return done();
}

int algoSetting(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    String algorithm;
    if (!self<REDefaults>(o, "REDefaults") || !wordCountWithin(o, objc, objv, 3, 3) ||
        !windowsText(objv[2], algorithm))
        return TCL_ERROR;
    // The algorithm's name is handed on as given; this handler does not check it against a list.
    REDefaults::setAlgo(algorithm);
    Tcl_ResetResult(interp());
    return done();
}

// --- REDiagram ---------------------------------------------------------------

int diagramSave(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REDiagram* run = self<REDiagram>(o, "REDiagram");
    // The script's file name is the person's, in the locale's encoding.
    String name("output.tcl");
    // The file name is optional. It is converted by fileNameText and not by windowsText, which the
    // other texts of this class go through, so the two conversions must not be swapped.
    if (!run || !wordCountWithin(o, objc, objv, 2, 3) || (objc > 2 && !fileNameText(objv[2], name)))
        return TCL_ERROR;
    // The result is set before the status is chosen, so the script can read save's answer when the
    // call ends in TCL_OK.
    setInteger(run->save(name));
    // A script that could not be written is told by the 1, its reason shown;
    // messages of the detection fail the method.
    return run->scriptUnwritten() ? TCL_OK : done();
}

int diagramAddClass(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REDiagram* run = self<REDiagram>(o, "REDiagram");
    Texts t;
    if (!run || !wordCountWithin(o, objc, objv, 2, 4) || !windowsWords(objc - 2, objv + 2, t))
        return TCL_ERROR;
    // Both texts may be left out and are then empty. The new class is kept in a variable because
    // both its name and the final status are derived from it.
    REClass* made = run->addClass(textOr(t, 0, ""), textOr(t, 1, ""));
    setName(made);
    return doneMaking(made);
}

int diagramFindClass(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REDiagram* run = self<REDiagram>(o, "REDiagram");
    String name;
    // Exactly one text, the name to look for; the lookup itself is left to the run.
    if (!run || !wordCountWithin(o, objc, objv, 3, 3) || !windowsText(objv[2], name))
        return TCL_ERROR;
    setName(run->findClass(name));
    return done();
}

int diagramAddConn(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REDiagram* run = self<REDiagram>(o, "REDiagram");
    REClass* start = nullptr;
    REClass* end = nullptr;
    String text;
    // The words are type, start and end at positions 2, 3 and 4. In connFactory the diagram takes
    // position 2, which moves the start and end to 4 and 5.
    if (!run || !wordCountWithin(o, objc, objv, 5, 5) ||
        !object(objv[3], "REClass", start, false) || !object(objv[4], "REClass", end, false) ||
        !windowsText(objv[2], text))
        return TCL_ERROR;
    // The run makes the connection itself, so the script does not name a diagram as it must with
    // "new".
    setName(run->addConn(text, start, end));
    return done();
}

int diagramAddNode(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    REDiagram* run = self<REDiagram>(o, "REDiagram");
    String text;
    if (!run || !wordCountWithin(o, objc, objv, 3, 3) || !windowsText(objv[2], text))
        return TCL_ERROR;
    // The text is required here, unlike in addClass, where both texts can be left out.
    setName(run->addNode(text));
    return done();
}

// A run cannot go while its save runs: the save still visits it.
int diagramDelete(TclObject* o, int objc, Tcl_Obj* const objv[]) {
    // The cast gives null for an object that is not a run; the check is then skipped and the
    // general delete deals with the call.
    const auto* run = dynamic_cast<const REDiagram*>(o);
    if (run != nullptr && run->saving())
        return (TclError(stillSaving) << o->name()).report();
    // The table entry "delete" of REDiagram stands in front of the general one, so the general one
    // is fetched from the object class and invoked with the same words. Its checks of those words
    // apply, as none are made here.
    return TclClass::objectClass()->callback("delete")->invoke(o, objc, objv);
}

} // namespace

// Builds the method tables, registers the twelve classes and then fills the creation slots. The
// tables are static, so they outlive this call.
void registerReverseEngineeringModelClasses() {
    static const TclMethodEntry none[] = {{nullptr, nullptr}};
    // "reDiagram" reads the field but changes it through setReDiagram, and the label and property
    // lists change through add and remove functions. Scripts thus take the same path as native
    // code, which keeps both sides of a link in step.
    static const TclMethodEntry comp[] = {
        {"setLabel", compSetLabel},
        {"setProp", compSetProp},
        {"findLabel", compFindLabel},
        {"findProp", compFindProp},
        {"reDiagram",
         referenceMethod<REComp, REDiagram, &REComp::reDiagram, &REComp::setReDiagram>},
        {"reLabelSet", listMethod<REComp, &REComp::reLabelSet>},
        {"addReLabel", linkMethod<REComp, RELabel, &REComp::addReLabel>},
        {"removeReLabel", linkMethod<REComp, RELabel, &REComp::removeReLabel>},
        {"rePropertySet", listMethod<REComp, &REComp::rePropertySet>},
        {"addReProperty", linkMethod<REComp, REProperty, &REComp::addReProperty>},
        {"removeReProperty", linkMethod<REComp, REProperty, &REComp::removeReProperty>},
        {nullptr, nullptr}};
    // "setLabel" uses the same handler as REComp; the virtual call inside it picks the behaviour
    // of the object at hand.
    static const TclMethodEntry attrib[] = {
        {"section", readText<REAttrib, &REAttrib::section>},
        {"name", readText<REAttrib, &REAttrib::name>},
        {"type", readText<REAttrib, &REAttrib::type>},
        {"typeKind", readText<REAttrib, &REAttrib::typeKind>},
        {"setLabel", compSetLabel},
        {"reClass", referenceMethod<REAttrib, REClass, &REAttrib::reClass, &REAttrib::setReClass>},
        {"isAssocAttr", attribIsAssocAttr},
        {nullptr, nullptr}};
    // Most relations come as three entries: the list, a function to add and one to remove.
    // "cloneOf" is the single reference on the other side of "clonedBySet".
    static const TclMethodEntry cls[] = {
        {"addMethod", classAddMember<&REClass::addMethod>},
        {"addAttrib", classAddMember<&REClass::addAttrib>},
        {"addGeneralization", classAddGeneralization},
        {"getName", classGetName},
        {"cloneOf", referenceMethod<REClass, REClass, &REClass::cloneOf, &REClass::setCloneOf>},
        {"assocStartSet", listMethod<REClass, &REClass::assocStartSet>},
        {"addAssocStart", linkMethod<REClass, REConn, &REClass::addAssocStart>},
        {"removeAssocStart", linkMethod<REClass, REConn, &REClass::removeAssocStart>},
        {"reMethodSet", listMethod<REClass, &REClass::reMethodSet>},
        {"addReMethod", linkMethod<REClass, REMethod, &REClass::addReMethod>},
        {"removeReMethod", linkMethod<REClass, REMethod, &REClass::removeReMethod>},
        {"genSet", listMethod<REClass, &REClass::genSet>},
        {"addGen", linkMethod<REClass, REGen, &REClass::addGen>},
        {"removeGen", linkMethod<REClass, REGen, &REClass::removeGen>},
        {"superGenSet", listMethod<REClass, &REClass::superGenSet>},
        {"addSuperGen", linkMethod<REClass, REGen, &REClass::addSuperGen>},
        {"removeSuperGen", linkMethod<REClass, REGen, &REClass::removeSuperGen>},
        {"assocEndSet", listMethod<REClass, &REClass::assocEndSet>},
        {"addAssocEnd", linkMethod<REClass, REConn, &REClass::addAssocEnd>},
        {"removeAssocEnd", linkMethod<REClass, REConn, &REClass::removeAssocEnd>},
        {"clonedBySet", listMethod<REClass, &REClass::clonedBySet>},
        {"addClonedBy", linkMethod<REClass, REClass, &REClass::addClonedBy>},
        {"removeClonedBy", linkMethod<REClass, REClass, &REClass::removeClonedBy>},
        {"reAttribSet", listMethod<REClass, &REClass::reAttribSet>},
        {"addReAttrib", linkMethod<REClass, REAttrib, &REClass::addReAttrib>},
        {"removeReAttrib", linkMethod<REClass, REAttrib, &REClass::removeReAttrib>},
        {nullptr, nullptr}};
    // "delete" is replaced here so that a run cannot be removed during its own save.
    static const TclMethodEntry diagram[] = {
        {"overwriteDiagrams", textValue<REDiagram, &REDiagram::overwriteDiagrams>},
        {"save", diagramSave},
        {"addClass", diagramAddClass},
        {"findClass", diagramFindClass},
        {"addConn", diagramAddConn},
        {"addNode", diagramAddNode},
        {"reCompSet", listMethod<REDiagram, &REDiagram::reCompSet>},
        {"addReComp", linkMethod<REDiagram, REComp, &REDiagram::addReComp>},
        {"removeReComp", linkMethod<REDiagram, REComp, &REDiagram::removeReComp>},
        {"delete", diagramDelete},
        {nullptr, nullptr}};
    // The four label and property handlers are those of REComp. Called on a label, they reach
    // RELabel's overrides, which pass label requests on to the owner. "name" and "value" use
    // labelText so that a change is reported to that owner.
    static const TclMethodEntry label[] = {
        {"name", labelText<&RELabel::name, &RELabel::setName>},
        {"value", labelText<&RELabel::value, &RELabel::setValue>},
        {"setLabel", compSetLabel},
        {"setProp", compSetProp},
        {"findLabel", compFindLabel},
        {"findProp", compFindProp},
        {"reComp", referenceMethod<RELabel, REComp, &RELabel::reComp, &RELabel::setReComp>},
        {nullptr, nullptr}};
    // "name", "type" and "typeKind" are the fields that REMethod::setLabel fills from a
    // "name_type" label, so a script changes them by setting that label.
    static const TclMethodEntry method[] = {
        {"section", readText<REMethod, &REMethod::section>},
        {"name", readText<REMethod, &REMethod::name>},
        {"type", readText<REMethod, &REMethod::type>},
        {"typeKind", readText<REMethod, &REMethod::typeKind>},
        {"setLabel", compSetLabel},
        {"addParam", methodAddParam},
        {"reClass", referenceMethod<REMethod, REClass, &REMethod::reClass, &REMethod::setReClass>},
        {"reParamSet", listMethod<REMethod, &REMethod::reParamSet>},
        {"addReParam", linkMethod<REMethod, REParam, &REMethod::addReParam>},
        {"removeReParam", linkMethod<REMethod, REParam, &REMethod::removeReParam>},
        {"isAccessor", methodIsAccessor},
        {nullptr, nullptr}};
    // The link to the method can be changed from this side with "reMethod", or from the method
    // with "addReParam" and "removeReParam".
    static const TclMethodEntry param[] = {
        {"name", readText<REParam, &REParam::name>},
        {"type", readText<REParam, &REParam::type>},
        {"typeKind", readText<REParam, &REParam::typeKind>},
        {"setLabel", compSetLabel},
        {"reMethod", referenceMethod<REParam, REMethod, &REParam::reMethod, &REParam::setReMethod>},
        {nullptr, nullptr}};
    // The three texts are plain fields, while "reComp" goes through setReComp because the owner's
    // property list is the other side of that link.
    static const TclMethodEntry property[] = {
        {"name", textValue<REProperty, &REProperty::name>},
        {"value", textValue<REProperty, &REProperty::value>},
        {"item", textValue<REProperty, &REProperty::item>},
        {"reComp",
         referenceMethod<REProperty, REComp, &REProperty::reComp, &REProperty::setReComp>},
        {nullptr, nullptr}};
    // The script names lack the "set" of the native functions: "XSpace" followed by a number calls
    // setXSpace. Eight settings take a real number, four an integer and "Algo" a text.
    static const TclMethodEntry defaults[] = {
        {"ScreenWidth", realSetting<&REDefaults::setScreenWidth>},
        {"ScreenHeight", realSetting<&REDefaults::setScreenHeight>},
        {"MaxTreeWidth", realSetting<&REDefaults::setMaxTreeWidth>},
        {"MaxTreeHeight", realSetting<&REDefaults::setMaxTreeHeight>},
        {"MaxClassWidth", realSetting<&REDefaults::setMaxClassWidth>},
        {"MaxClassHeight", realSetting<&REDefaults::setMaxClassHeight>},
        {"XSpace", realSetting<&REDefaults::setXSpace>},
        {"YSpace", realSetting<&REDefaults::setYSpace>},
        {"NoCDM", intSetting<&REDefaults::setNoCDM>},
        {"NoCAD", intSetting<&REDefaults::setNoCAD>},
        {"RefCAD", intSetting<&REDefaults::setRefCAD>},
        {"Algo", algoSetting},
        {"ClassesPerCAD", intSetting<&REDefaults::setClassesPerCAD>},
        {nullptr, nullptr}};
    // "overlapping" has its own handler since it is an integer, not a text. The superclass is a
    // single reference, the derived classes a list.
    static const TclMethodEntry gen[] = {
        {"overlapping", genOverlapping},
        {"derivedSet", listMethod<REGen, &REGen::derivedSet>},
        {"addDerived", linkMethod<REGen, REClass, &REGen::addDerived>},
        {"removeDerived", linkMethod<REGen, REClass, &REGen::removeDerived>},
        {"super", referenceMethod<REGen, REClass, &REGen::super, &REGen::setSuper>},
        {nullptr, nullptr}};
    // Changing an end goes through setStart or setEnd, not through the field alone, as each class
    // also lists the connections that start or end at it.
    static const TclMethodEntry conn[] = {
        {"connType", textValue<REConn, &REConn::connType>},
        {"start", referenceMethod<REConn, REClass, &REConn::start, &REConn::setStart>},
        {"end", referenceMethod<REConn, REClass, &REConn::end, &REConn::setEnd>},
        {nullptr, nullptr}};

    // Each base class stands before the classes derived from it: REObject first, then REComp, then
    // the components. Keep that order when adding a class.
    registerClass<TclREObject>("REObject", "Object", objectFactory<TclREObject>, none);
    registerClass<TclREComp>("REComp", "REObject", objectFactory<TclREComp, REDiagram>, comp);
    registerClass<TclREAttrib>("REAttrib", "REComp", objectFactory<TclREAttrib, REDiagram>, attrib);
    registerClass<TclREClass>("REClass", "REComp", objectFactory<TclREClass, REDiagram>, cls);
    // Has its own factory because a run is made from up to nine optional texts and not from other
    // objects.
    registerClass<TclREDiagram>("REDiagram", "REObject", diagramFactory, diagram);
    registerClass<TclRELabel>("RELabel", "REComp", objectFactory<TclRELabel, REDiagram>, label);
    registerClass<TclREMethod>("REMethod", "REComp", objectFactory<TclREMethod, REDiagram>, method);
    registerClass<TclREParam>("REParam", "REComp", objectFactory<TclREParam, REDiagram>, param);
    registerClass<TclREProperty>("REProperty", "REObject", objectFactory<TclREProperty>, property);
    // Based on "Object" and not "REObject", so it stands outside the model's own class tree.
    registerClass<TclREDefaults>("REDefaults", "Object", objectFactory<TclREDefaults>, defaults);
    registerClass<TclREGen>("REGen", "REComp", objectFactory<TclREGen, REDiagram>, gen);
    registerClass<TclREConn>("REConn", "REComp", connFactory, conn);

    // From here on, native creation of these eight classes also yields script wrappers;
    // REMethod::addParam, for one, then makes a TclREParam. Each slot belongs to one exact list of
    // argument types, so a create call with other types would use a different slot and miss the
    // one set here.
    RECreation<REMethod, REDiagram*>::slot = &TclREMethod::makeRegistered<REDiagram*>;
    RECreation<REAttrib, REDiagram*>::slot = &TclREAttrib::makeRegistered<REDiagram*>;
    RECreation<REGen, REDiagram*>::slot = &TclREGen::makeRegistered<REDiagram*>;
    RECreation<RELabel, REDiagram*>::slot = &TclRELabel::makeRegistered<REDiagram*>;
    // Properties are created without arguments, hence the empty lists on both sides.
    RECreation<REProperty>::slot = &TclREProperty::makeRegistered<>;
    RECreation<REParam, REDiagram*>::slot = &TclREParam::makeRegistered<REDiagram*>;
    RECreation<REClass, REDiagram*>::slot = &TclREClass::makeRegistered<REDiagram*>;
    // The argument types are spelled out twice and must stay the same, since the slot and the
    // function stored in it have to agree.
    RECreation<REConn, REDiagram*, const String&, REClass*, REClass*>::slot =
        &TclREConn::makeRegistered<REDiagram*, const String&, REClass*, REClass*>;
}
