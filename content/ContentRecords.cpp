// The wire forms of the value records. Each reader and writer does nothing on
// a stream that is not good, so a record stops at the first failing field.
#include "content/CellData.h"
#include "content/FileChange.h"
#include "content/ItemChange.h"
#include "content/ItemDelta.h"
#include "content/ItemPropertyDiff.h"
#include "content/PropertyDiff.h"
#include "content/RowData.h"
#include "content/RowItemSelection.h"
#include "orb/ORB_streamOperators.h"

// Turns the value records of a load or save into stream bytes and back, as their bare fields in a
// fixed order. These operators put no marker between fields, so the writer and reader of a type
// must name the same fields in the same order, and a change to one needs the same change to the
// other. Readers fill the caller's record in place: after a failure the fields already read hold
// new values, so the stream has to be checked before the record is used.
ORB_ostream& operator<<(ORB_ostream& s, const ItemDelta& r) {
    return s << r.itemId << r.itemRefId;
}
ORB_istream& operator>>(ORB_istream& s, ItemDelta& r) {
    return s >> r.itemId >> r.itemRefId;
}

ORB_ostream& operator<<(ORB_ostream& s, const ItemChange& r) {
    return s << r.oldItem << r.newItem;
}
ORB_istream& operator>>(ORB_istream& s, ItemChange& r) {
    return s >> r.oldItem >> r.newItem;
}

ORB_ostream& operator<<(ORB_ostream& s, const FileChange& r) {
    return s << r.oldVersion << r.newVersion;
}
// propagateHeld matches oldVersion against the identifier it holds and rebinds to newVersion, so a
// swap here would make a content miss its new version.
ORB_istream& operator>>(ORB_istream& s, FileChange& r) {
    return s >> r.oldVersion >> r.newVersion;
}

ORB_ostream& operator<<(ORB_ostream& s, const RowItemSelection& r) {
    return s << r.name << r.type << r.scope;
}
ORB_istream& operator>>(ORB_istream& s, RowItemSelection& r) {
    return s >> r.name >> r.type >> r.scope;
}

ORB_ostream& operator<<(ORB_ostream& s, const CellData& r) {
    return s << r.cell << r.properties << r.items;
}
ORB_istream& operator>>(ORB_istream& s, CellData& r) {
    return s >> r.cell >> r.properties >> r.items;
}

ORB_ostream& operator<<(ORB_ostream& s, const RowData& r) {
    return s << r.row << r.properties << r.items << r.cells;
}
ORB_istream& operator>>(ORB_istream& s, RowData& r) {
    return s >> r.row >> r.properties >> r.items >> r.cells;
}

ORB_ostream& operator<<(ORB_ostream& s, const PropertyDiff& r) {
    return s << r.first << r.second << r.text;
}
ORB_istream& operator>>(ORB_istream& s, PropertyDiff& r) {
    return s >> r.first >> r.second >> r.text;
}

ORB_ostream& operator<<(ORB_ostream& s, const ItemPropertyDiff& r) {
    return s << r.workItem << r.differences;
}
ORB_istream& operator>>(ORB_istream& s, ItemPropertyDiff& r) {
    return s >> r.workItem >> r.differences;
}
