// The eight script classes of the layout model: a script can make layout
// objects by hand and read and change a few of their links.
#include "reveng/REModelScriptClasses.h"

#include "reveng/REScriptKit.h"
#include "reveng/TclREClass.h"
#include "reveng/TclREConn.h"
#include "reveng/TclREDiagram.h"
#include "reveng/TclREGen.h"
#include "reveng/TclREGrClass.h"
#include "reveng/TclREGrConn.h"
#include "reveng/TclREGrDiagram.h"
#include "reveng/TclREGrGen.h"
#include "reveng/TclREGrGenConn.h"
#include "reveng/TclREGrModel.h"
#include "reveng/TclREGrMoreClasses.h"
#include "reveng/TclREGrSegment.h"

namespace rescript {
// Four of these names, REClass, REConn, REDiagram and REGen, belong to classes that are not
// registered below. They are here because the factories take objects of those types as arguments.
RESCRIPT_CLASS_NAME(REClass);
RESCRIPT_CLASS_NAME(REConn);
RESCRIPT_CLASS_NAME(REDiagram);
RESCRIPT_CLASS_NAME(REGen);
RESCRIPT_CLASS_NAME(REGrModel);
RESCRIPT_CLASS_NAME(REGrDiagram);
RESCRIPT_CLASS_NAME(REGrClass);
RESCRIPT_CLASS_NAME(REGrConn);
RESCRIPT_CLASS_NAME(REGrSegment);
RESCRIPT_CLASS_NAME(REGrGen);
RESCRIPT_CLASS_NAME(REGrGenConn);
} // namespace rescript

using namespace rescript;

// The base "REObject" named below is registered by registerReverseEngineeringModelClasses. No
// RECreation slot is set here, unlike there.
void registerReverseEngineeringLayoutClasses() {
    // A pair of null pointers ends each method table, so this one adds no methods.
    static const TclMethodEntry none[] = {{nullptr, nullptr}};
    static const TclMethodEntry diagram[] = {{"name", textValue<REGrDiagram, &REGrDiagram::name>},
                                             {nullptr, nullptr}};
    // A script reaches the box's generalization connections as a list and links or unlinks them
    // through the box's own functions, not by changing the list directly.
    static const TclMethodEntry box[] = {
        {"genConnSet", listMethod<REGrClass, &REGrClass::genConnSet>},
        {"addGenConn", linkMethod<REGrClass, REGrGenConn, &REGrClass::addGenConn>},
        {"removeGenConn", linkMethod<REGrClass, REGrGenConn, &REGrClass::removeGenConn>},
        {nullptr, nullptr}};
    // The script name "cl" reads the field box and changes it through setCl.
    static const TclMethodEntry genConn[] = {
        {"cl", referenceMethod<REGrGenConn, REGrClass, &REGrGenConn::box, &REGrGenConn::setCl>},
        {nullptr, nullptr}};

    registerClass<TclREGrModel>("REGrModel", "REObject", objectFactory<TclREGrModel, REDiagram>,
                                none);
    registerClass<TclREGrDiagram>("REGrDiagram", "REObject",
                                  objectFactory<TclREGrDiagram, REGrModel>, diagram);
    // The types after the wrapper are the objects a box is made from: its diagram and its class.
    registerClass<TclREGrClass>("REGrClass", "REObject",
                                objectFactory<TclREGrClass, REGrDiagram, REClass>, box);
    registerClass<TclREGrConn>("REGrConn", "REObject",
                               objectFactory<TclREGrConn, REGrClass, REGrClass, REConn>, none);
    registerClass<TclREGrSegment>("REGrSegment", "REObject",
                                  objectFactory<TclREGrSegment, REGrConn>, none);
    // Based on "REGrClass" instead of "REObject" and made from the same two kinds of object, so it
    // needs no table entries of its own.
    registerClass<TclREGrMoreClasses>("REGrMoreClasses", "REGrClass",
                                      objectFactory<TclREGrMoreClasses, REGrDiagram, REClass>,
                                      none);
    registerClass<TclREGrGen>("REGrGen", "REObject", objectFactory<TclREGrGen, REGen, REGrClass>,
                              none);
    registerClass<TclREGrGenConn>("REGrGenConn", "REObject",
                                  objectFactory<TclREGrGenConn, REGrClass, REGrGen>, genConn);
}
