// The database and language type mappings: see TypeMappingTable.h.
#include "custom/TypeMappingTable.h"

#include "custom/AnswerOnce.h"
#include "custom/LangTabObject.h"
#include "custom/TypeTableFile.h"

#include <cstdio>

namespace {

bool hasTwoBrackets(const TypeMappingInfo& info) {
    // bracketed() reads characters 0 and 1 of the brackets, so it may be called only after this
    // test holds.
    return info.indexBrackets.length() == 2;
}

// The indices of an indexed type between the two brackets of a notation:
// "(10)", "(10,2)", and "()" for none.
String bracketed(const String& brackets, int nrIndices, int index1, int index2) {
    // Stays empty for a count other than 1 or 2, which leaves the bare pair of brackets.
    char text[32] = "";
    if (nrIndices == 1)
        std::snprintf(text, sizeof text, "%d", index1);
    else if (nrIndices == 2)
        std::snprintf(text, sizeof text, "%d,%d", index1, index2);
    return brackets[0u] + String(text) + brackets[1u];
}

} // namespace

TypeMappingTable::TypeMappingTable(const char* fileWord, bool keepOpenArrayMark)
    : typesByStdName(hashString, 2), types(hashString, 2), infosByTypeName(hashString, 2),
      infosByStdName(hashString, 2), askedByStdName(hashString, 2), asked(hashString, 2),
      fileWord_(fileWord), keepOpenArrayMark_(keepOpenArrayMark) {}

TypeMappingTable::~TypeMappingTable() {
    typesByStdName.clear(2);
    types.clear(2);
    infosByTypeName.clear(1);
    infosByStdName.clear(1);
    // The records go through this list and not through the dictionaries, where one record can be
    // found twice or, once replaced, not at all.
    records_.deleteAll();
    askedByStdName.clear(2);
    asked.clear(2);
}

void* TypeMappingTable::castTo(const std::type_info& type) {
    return RTTI::castThrough<TypeMappingTable, LangTable>(this, type);
}

void TypeMappingTable::readFile(const PathName& path) {
    const String fileText = String(fileWord_) + "." + fileWord_;
    readTypeTableFile(path, fileText.chars(), [this](CustomInput& in) {
        auto* info = new TypeMappingInfo;
        in >> info->stdTypeName >> info->typeName >> info->indexBrackets;
        // The record is stored nowhere yet, so it can simply be deleted, and false ends the
        // reading loop.
        if (in.fail()) {
            delete info;
            return false;
        }
        // From here on the list owns the record, whatever a later record of the same name does to
        // the two dictionary entries.
        records_.append(info);
        infosByStdName.put(info->stdTypeName, info);
        infosByTypeName.put(info->typeName, info);
        return true;
    });
}

MappedType* TypeMappingTable::lookUpType(const String& text) {
    // Comes before the answer is sought, as examineType finds nothing until readFile has filled
    // infosByTypeName.
    load(fileWord_, fileWord_);
    return answerOnce(asked, types, text, [this](const String& t) { return examineType(t); });
}

MappedType* TypeMappingTable::lookUpByStdTypeName(const String& text) {
    load(fileWord_, fileWord_);
    return answerOnce(askedByStdName, typesByStdName, text,
                      [this](const String& t) { return examineStdTypeName(t); });
}

// Goes from the target notation to the standard one: the base name finds the record, and an
// array's indices are rewritten onto the standard short name. The answer keeps the text as parsed
// but takes the standard name from stdTypeTable, so an indexed type that table does not know gives
// null.
MappedType* TypeMappingTable::examineType(const String& text) {
    const LangTabObject parsed(text);
    if (!parsed.valid)
        return nullptr;
    const TypeMappingInfo* info = infosByTypeName.find(parsed.baseName);
    if (!info)
        return nullptr;
    if (!parsed.isArray)
        return newType(parsed.trimmedText, parsed.baseName, info->stdTypeName);
    if (!hasTwoBrackets(*info))
        return nullptr;
    const StdType* base = stdTypeTable.getType(info->stdTypeName);
    if (!base)
        return nullptr;
    // Written with the target's brackets: d(10) stands for s(10).
    const String stdText = base->shortName + bracketed(info->indexBrackets, parsed.nrIndices,
                                                       parsed.index1, parsed.index2);
    const StdType* found = stdTypeTable.getType(stdText);
    return found ? newType(parsed.trimmedText, parsed.baseName, found->name) : nullptr;
}

// Goes the other way. The record is found by the short name, so s(10) and s(20) share the record
// of s.
MappedType* TypeMappingTable::examineStdTypeName(const String& text) {
    const StdType* std = stdTypeTable.getType(text);
    if (!std)
        return nullptr;
    const TypeMappingInfo* info = infosByStdName.find(std->shortName);
    if (!info)
        return nullptr;
    if (!std->isArray)
        return newType(info->typeName, info->typeName, std->name);
    if (!hasTwoBrackets(*info))
        return nullptr;
    String name = info->typeName;
    // What follows the short name in the full name is the mark itself: for "t[][]" with short name
    // "t" the offset is 1, and "[][]" is appended.
    if (std->nrIndices == 0 && keepOpenArrayMark_)
        name += String(std->name.chars() + std->shortName.length());
    else
        name += bracketed(info->indexBrackets, std->nrIndices, std->index1, std->index2);
    return newType(name, info->typeName, std->name);
}

// The object comes from the virtual makeType, so the derived table decides its class; only the
// three names are set here.
MappedType* TypeMappingTable::newType(const String& name, const String& shortName,
                                      const String& stdTypeName) {
    MappedType* type = makeType();
    type->name = name;
    type->shortName = shortName;
    type->stdTypeName = stdTypeName;
    return type;
}
