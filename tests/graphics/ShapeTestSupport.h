// A picture on the recording device, and what a node records when drawn,
// its pen written "P" and its brush "B".
#pragma once

#include "graphics/Brush.h"
#include "graphics/GrNode.h"
#include "graphics/GrPicture.h"
#include "graphics/Pen.h"
#include "tests/support/PointAssertions.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ShapeTest : ::testing::Test {
    RecordingDevice device;
    GrPicture picture;
    Pen pen{0, 1, Color(1, 2, 3)};
    Brush brush{0, Color(4, 5, 6)};
    ShapeTest() { picture.setDevice(&device); }

    std::vector<std::string> drawn(GrNode& node, bool withPen, bool withBrush) {
        node.pen = withPen ? &pen : nullptr;
        node.brush = withBrush ? &brush : nullptr;
        node.show();
        device.calls.clear();
        node.draw();
        std::vector<std::string> calls;
        for (std::string call : device.calls) {
            replace(call, RecordingDevice::text(pen), "P");
            replace(call, RecordingDevice::text(brush), "B");
            calls.push_back(call);
        }
        return calls;
    }

    // Drawn with both, then with each alone: each alone must record just its
    // own share of the calls, in the same order.
    void expectDrawing(GrNode& node, const std::vector<std::string>& expected, const char* name) {
        EXPECT_EQ(drawn(node, true, true), expected) << name;
        for (const char* own : {" P", " B"}) {
            std::vector<std::string> share;
            for (const std::string& call : expected)
                if (call.size() > 2 && call.compare(call.size() - 2, 2, own) == 0)
                    share.push_back(call);
            EXPECT_EQ(drawn(node, own[1] == 'P', own[1] == 'B'), share) << name << " with" << own;
        }
    }

private:
    static void replace(std::string& text, const std::string& what, const std::string& by) {
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
            text.replace(at, what.size(), by);
    }
};
