// The device interface: defaults and the common mapping, rounding to device
// integers, and a device that plays both the printing and the preview role
// on one GrDevice part.
#include "graphics/GrDevice.h"
#include "graphics/PreviewDevice.h"
#include "graphics/PrintDevice.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

namespace {

// The printing and preview operations are recorded beside the drawing.
class PrintingPreviewDevice : public RecordingDevice, public PrintDevice, public PreviewDevice {
public:
    // Writes its title into the same list as the drawing calls, so a test can check their order.
    // The file and the preview are ignored, which lets a test pass nullptr for the file.
    int beginDocument(const String& title, std::FILE*, PreviewDevice*) override {
        calls.push_back(std::string("beginDocument ") + title.chars());
        return 0;
    }
    void endDocument(PreviewDevice*) override { calls.push_back("endDocument"); }
    // This and the two functions below leave no entry in calls, so a test cannot tell from the
    // list whether they ran.
    int writeHeader(std::FILE*) override { return 0; }
    void writePreview(std::FILE*) override {}
    void finishDocument(std::FILE*) override {}
};

TEST(GrDevice, DefaultsAndTheCommonMapping) {
    RecordingDevice device;
    EXPECT_EQ(device.factorX, 1.0f);
    EXPECT_EQ(device.factorY, 1.0f);
    EXPECT_EQ(device.width, 1.0f);
    EXPECT_EQ(device.height, 1.0f);
    EXPECT_EQ(device.originX, 0.0f);
    EXPECT_EQ(device.originY, 0.0f);
    EXPECT_EQ(device.zoom, 1.0f);
    EXPECT_EQ(device.holdCount, 0);

    // The setters go through the base class and the results are read from the derived object, so
    // both must work on the same fields.
    GrDevice& base = device;
    base.setZoom(2);
    base.setOriginX(10);
    base.setOriginY(20);
    base.setSize(612, 792);
    base.setFactors(3, 4);
    // The zoom is applied before the origin is taken off: 15 * 2 - 10 = 20, and below it 30 * 2 -
    // 20 = 40. The factors 3 and 4 have no part in this mapping.
    EXPECT_DOUBLE_EQ(device.deviceX(15), 20);
    EXPECT_DOUBLE_EQ(device.deviceY(30), 40);
    EXPECT_EQ(device.width, 612.0f);
    EXPECT_EQ(device.height, 792.0f);
    EXPECT_EQ(device.factorX, 3.0f);
    EXPECT_EQ(device.factorY, 4.0f);

    String text("Hello");
    const SubString word(text, Range(0, 5));
    // RecordingDevice gives no overhang for this word on either side.
    EXPECT_EQ(base.leftOverhang(word, FontSpec()), 0.0f);
    EXPECT_EQ(base.rightOverhang(word, FontSpec()), 0.0f);
}

TEST(GrDevice, RoundsDeviceCoordinates) {
    struct Case {
        double value;
        int rounded;
    };
    // Halves go up, towards positive infinity: 2.5 becomes 3, but -0.5 becomes 0 and -1.5 becomes
    // -1. Values beyond int are clamped to its limits, as converting them directly would be
    // undefined.
    const Case cases[] = {
        {0.5, 1},   {0.49, 0}, {-0.3, 0},        {-0.5, 0},           {-0.6, -1},
        {-1.5, -1}, {2.5, 3},  {1e30, INT_MAX}, {-1e30, INT_MIN}, {FLT_MAX, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrDevice::roundToDevice(c.value), c.rounded) << c.value;
}

TEST(GrDevice, PrintingAndPreviewRolesShareOneDevicePart) {
    PrintingPreviewDevice device;
    PrintDevice& printing = device;
    PreviewDevice& preview = device;
    // The addresses agree only if both roles inherit GrDevice virtually. With two separate parts,
    // a zoom or hold set through one role would not reach the other.
    EXPECT_EQ(static_cast<GrDevice*>(&printing), static_cast<GrDevice*>(&preview));
    printing.setZoom(2.5f);
    EXPECT_EQ(preview.zoom, 2.5f);
    preview.hold();
    EXPECT_TRUE(printing.isHeld());

    // Each role keeps its own orientation.
    printing.setLandscape(1);
    // Both roles have a member named landscape, so the name must be qualified to say which one is
    // meant.
    EXPECT_EQ(device.PrintDevice::landscape, 1);
    EXPECT_EQ(device.PreviewDevice::landscape, 0);

    EXPECT_TRUE(printing.pageRectangle == FRectangle());
    FRectangle page(FPoint(18, 18), 576, 756);
    printing.setPageRectangle(page);
    // Changing the local rectangle afterwards shows that the device holds its own copy.
    page.inflate(10, 10);
    EXPECT_TRUE(printing.pageRectangle == FRectangle(FPoint(18, 18), 576, 756));

    EXPECT_EQ(printing.beginDocument(String("title"), nullptr, &preview), 0);
    printing.beginPage();
    printing.endPage();
    printing.endDocument(&preview);
    // Beginning and ending a page add nothing to the list.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"beginDocument title", "endDocument"}));
}

} // namespace
