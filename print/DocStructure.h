// `DocStructure`, the content of a document structure matrix, and
// `DocComponent`, one of its sections: a row of type "section" whose first
// cell carries the "sectionName" label and whose row carries the property
// "indentation".
#pragma once

#include "content/FIMatrix.h"
#include "content/FIRow.h"

class DocComponent;

class DocStructure : public FIMatrix {
public:
    // Each fails when its remote call fails, with that call's messages, or
    // with the operation's own naming the matrix when the call gave none;
    // the server's notes on a call it answered are shown, not a failure. A
    // load in which a row, cell, label, reference or property could not be
    // had holds no section: -1 with the matrix kept, so that no edit or save
    // can take part of the matrix for the whole.
    int load(const Matrix& given) override;
    int edit(const Matrix& given) override;
    int save() override;
    // Ends a remote edit, then drops the matrix and every section: 0. When
    // the server does not end the edit, everything stays as it was: -1.
    int leave();
    // The section whose name reference carries the name (first "/" read as
    // "_"), compared without white space, then as written; null for none.
    DocComponent* find(const String& name);
    DocComponent* first() const;
    DocComponent* last() const;
    FIRow* makeRow(const Row& handle, int copy) override;
};

class DocComponent : public FIRow {
public:
    DocComponent(FIFileInfo* fileInfo, const Row& handle, int copy);
    // A new local section in front of the first row, with its cell and an
    // empty name label.
    explicit DocComponent(FIFileInfo* fileInfo);

    String name() const;
    // The first "/" becomes "_"; a first non-blank name also gets the
    // section's item reference.
    void setName(const String& text);
    int indentation();
    void setIndentation(int level);
    DocStructure* structure() const;

    // The "sectionName" label of the first cell, or null.
    FILabel* nameLabel() const;
};
