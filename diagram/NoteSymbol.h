// `NoteSymbol`, the note: a rectangle with a bent upper right corner around
// a multi-line text, fitted to the text so that the lines reaching into the
// corner's band keep clear of it. `TextNode`, a free text whose small frame
// shows only while the text is blank.
#pragma once

#include "diagram/AutoResizeNode.h"

class EditorLabel;

class NoteSymbol : public AutoResizeNode {
public:
    using AutoResizeNode::AutoResizeNode;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void resize(int mode) override;

    // The folded corner's size.
    static constexpr float cornerWidth = 20.0f;
    static constexpr float cornerHeight = 20.0f;
};

class TextNode : public EditorNode {
public:
    // The label's anchor beside the frame's lower right corner.
    TextNode(FIGraph* content, CompFact* fact, GrNode* shape);
    TextNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape);
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void select() override;
    void show() override;
    void labelTextChanged(FILabel* label) override;
    int contains(const FPoint& point) override;
    FPoint borderPoint(const FLineSegment& segment) override;
    FPoint center() override;
    FRectangle rect() override;

    EditorLabel* textLabel();
};
