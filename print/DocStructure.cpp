// Sections of a document structure: their names, indentation and search.
#include "print/DocStructure.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/ContentMessages.h"
#include "content/FICell.h"
#include "content/FICompItemRef.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "repository/Matrix.h"

using namespace contentMessages;

namespace {

const char* const sectionType = "section";
const char* const nameLabelType = "sectionName";
const char* const indentationProperty = "indentation";
constexpr std::size_t longestName = 80;

// Only the first slash changes: "a/b/c" becomes "a_b/c".
std::string firstSlashAsUnderscore(const String& text) {
    std::string s = text.chars();
    if (const auto at = s.find('/'); at != std::string::npos)
        s[at] = '_';
    return s;
}

// The cast to unsigned char matters, as std::isspace is undefined for the negative values a plain
// char can hold. "my part" becomes "mypart".
std::string withoutWhiteSpace(const char* text) {
    std::string s;
    for (const char* p = text; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            s += *p;
    return s;
}

// Null for a null row as well as for a row of another class, so callers can pass the end of the
// chain straight in.
DocComponent* asSection(FIRow* row) {
    return dynamic_cast<DocComponent*>(row);
}

} // namespace

int DocStructure::load(const Matrix& given) {
    // Set before the call, so that the failure handling can tell this call's messages from earlier
    // ones.
    const MessageMark mark;
    if (FIMatrix::load(given) == 0)
        return 0;
    return failedOperation(mark, loadFailed, given);
}

int DocStructure::edit(const Matrix& given) {
    const MessageMark mark;
    if (FIMatrix::edit(given) == 0)
        return 0;
    return failedOperation(mark, editFailed, given);
}

int DocStructure::save() {
    const MessageMark mark;
    if (FIMatrix::save() == 0)
        return 0;
    return failedOperation(mark, saveFailed, matrix);
}

int DocStructure::leave() {
    const MessageMark mark;
    // Without a remote edit the quit is skipped and the content is just dropped. A quit that
    // returns 0 but posted an error counts as failed too.
    if (editing == 1 && (FIFileInfo::quit() != 0 || mark.anyErrorSince())) {
        // A quit answered with errors may have cleared the mode; the edit
        // still stands for the script, which can save or quit again.
        editing = 1;
        return failedOperation(mark, quitFailed, matrix);
    }
    unload();
    return 0;
}

// Rows made here are sections, which is what lets asSection() succeed on them.
FIRow* DocStructure::makeRow(const Row& handle, int copy) {
    return new DocComponent(this, handle, copy);
}

DocComponent* DocStructure::first() const {
    return asSection(firstRow());
}

DocComponent* DocStructure::last() const {
    return asSection(lastRow());
}

// Goes through the rows in order, so the first of several equal names wins. A sought "a/b" matches
// a stored "a _b" once its blank is removed; a sought "my part" keeps its blank and matches only a
// stored "my part".
DocComponent* DocStructure::find(const String& name) {
    const std::string sought = firstSlashAsUnderscore(name);
    for (FIRow* row = firstRow(); row; row = row->next) {
        auto* section = asSection(row);
        FILabel* label = section ? section->nameLabel() : nullptr;
        // A section without an item reference has no name to compare and cannot be found.
        if (!label || label->itemRefs.isEmpty())
            continue;
        const char* refName = label->itemRefs.first()->name.chars();
        if (withoutWhiteSpace(refName) == sought || sought == refName)
            return section;
    }
    return nullptr;
}

DocComponent::DocComponent(FIFileInfo* fileInfo, const Row& handle, int copy)
    : FIRow(fileInfo, handle, copy) {}

// Neither pointer is kept here; nameLabel() reaches the label again through the first cell.
DocComponent::DocComponent(FIFileInfo* fileInfo) : FIRow(fileInfo, sectionType, nullptr) {
    auto* cell = new FICell(fileInfo, sectionType, this, nullptr);
    new FILabel(cell, nameLabelType);
}

FILabel* DocComponent::nameLabel() const {
    FICell* cell = firstCell();
    return cell ? cell->findLabel(nameLabelType) : nullptr;
}

String DocComponent::name() const {
    FILabel* label = nameLabel();
    return label ? label->value : String("");
}

// Does nothing when the section has no name label.
void DocComponent::setName(const String& text) {
    FILabel* label = nameLabel();
    if (!label)
        return;
    label->setValue(String(firstSlashAsUnderscore(text).c_str()));
    // A name of blanks is stored in the label but gets no reference, so find() passes over it. A
    // later name that is not blank adds the reference, once.
    if (label->itemRefs.isEmpty() &&
        !withoutWhiteSpace(label->value.chars()).substr(0, longestName).empty())
        new FICompItemRef(label, sectionType, 0, -1, -1);
}

// A missing property counts as level 0, and so does text that does not start with a number, for
// which atoi gives 0.
int DocComponent::indentation() {
    if (!findProperty(indentationProperty))
        return 0;
    return std::atoi(getPropertyValue(indentationProperty).chars());
}

void DocComponent::setIndentation(int level) {
    // Room enough for a 32-bit int: "-2147483648" takes 11 characters and the closing null.
    char text[16];
    std::snprintf(text, sizeof text, "%d", level);
    if (FIProperty* property = findProperty(indentationProperty))
        property->setValue(text);
    else
        newProperty(indentationProperty, text);
}

// Null when the row belongs to some other kind of content.
DocStructure* DocComponent::structure() const {
    return dynamic_cast<DocStructure*>(fileInfo);
}
