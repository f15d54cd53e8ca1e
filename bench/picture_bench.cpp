// A picture of 10,000 objects (two-line texts, three-vertex labelled lines
// with a triangle at the end, rectangles) drawn with drawIn into a device
// that only counts, and relayoutAll of 10,000 texts with fixed metrics. The
// drawing must allocate nothing: the allocations of one drawIn are counted.
#include "foundation/SubString.h"
#include "graphics/Brush.h"
#include "graphics/FontColor.h"
#include "graphics/GrDevice.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrNode.h"
#include "graphics/GrPicture.h"
#include "graphics/GrText.h"
#include "graphics/GrZigZagLine.h"
#include "graphics/Pen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {
// A counting operator new and a device that only adds up its calls surround a scene of picture
// objects, so the figures show the picture's own work without any rastering. Scene builds the
// objects, gives them a shared pen, brush and font colour, and shows them before the timing
// begins. BM_DrawInPicture takes the difference of the allocation count around each drawIn, and
// BM_RelayoutAllTexts uses the same scene with texts alone.
long allocations = 0;
}

// Counts for the whole program, the benchmark library included, so only a difference over a short
// stretch means something. The default array new forwards here and is counted too; direct malloc
// calls and over-aligned new are not. Size 0 becomes 1 because malloc(0) may return null, which
// would be taken for exhausted memory.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The replacements pair malloc with free, but g++ sees a pointer of the
// operator new reach free() and takes it for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int objectCount = 10000;

class CountingDevice : public GrDevice {
public:
    long calls = 0;
    void drawArc(const FRectangle&, float, float, const Pen&) override { ++calls; }
    void drawBezier(const CVList<FPoint>&, const Pen&) override { ++calls; }
    void drawLine(const FPoint&, const FPoint&, const Pen&) override { ++calls; }
    void drawLines(const CVList<FPoint>&, const Pen&) override { ++calls; }
    void drawPoint(const FPoint&, const Pen&) override { ++calls; }
    void drawPoints(const CVList<FPoint>&, const Pen&) override { ++calls; }
    void drawRectangle(const FRectangle&, const Pen&) override { ++calls; }
    void drawSegments(const CVList<FLineSegment>&, const Pen&) override { ++calls; }
    void drawString(const FPoint&, const SubString&, const FontSpec&, const Color&, const Color&) override {
        ++calls;
    }
    void fillArc(const FRectangle&, float, float, const Brush&) override { ++calls; }
    void fillPolygon(const CVList<FPoint>&, const Brush&) override { ++calls; }
    void fillRectangle(const FRectangle&, const Brush&) override { ++calls; }
    void fillRectangles(const CVList<FRectangle>&, const Brush&) override { ++calls; }
    float fontHeight(const FontSpec&) override { return 12; }
    float fontAscentNoLeading(const FontSpec&) override { return 9; }
    float fontAscent(const FontSpec&) override { return 10; }
    float fontDescent(const FontSpec&) override { return 3; }
    float fontMaxDescent(const FontSpec&) override { return 3; }
    float maxCharWidth(const FontSpec&) override { return 8; }
    // Six units per character whatever the font, so "role" measures 24. Measuring does not add to
    // calls, which counts drawing and filling only.
    float textWidth(const SubString& text, const FontSpec&) override {
        return 6 * static_cast<float>(text.length());
    }
    void clip(const FRectangle&) override {}
    void unclip() override {}
};

class Box : public GrNode {
public:
    using GrNode::GrNode;
    // Either pointer may be null, and that part is then left out. The fill comes first because it
    // would otherwise cover the inner half of the outline. With both set, a box costs two device
    // calls.
    void drawWith(const Pen* withPen, const Brush* withBrush) override {
        if (withBrush)
            device()->fillRectangle(rectangle, *withBrush);
        if (withPen)
            device()->drawRectangle(rectangle, *withPen);
    }
};

struct Scene {
    CountingDevice device;
    GrPicture picture;
    FontColor look{FontSpec("Arial", 0, 10, 0), Color(), Color(255, 255, 255)};
    Pen pen{0, 0, Color()};
    Brush brush{0, Color()};
    // Declared last so that it is destroyed first: the objects were given the addresses of the
    // picture, look, pen and brush above, which must outlive them.
    std::vector<std::unique_ptr<GrObject>> owned;

    explicit Scene(bool textsOnly) {
        picture.setDevice(&device);
        for (int i = 0; i < objectCount; ++i) {
            // A grid of 100 columns with steps of 120 by 80, wide enough to keep the 100 by 60
            // boxes apart. Object 205 lies in column 5, row 2, at (600, 160); 205 % 3 = 1 makes it
            // a line through (650, 160) to (650, 200).
            const FPoint at(static_cast<float>(i % 100) * 120, static_cast<float>(i / 100) * 80);
            const int kind = textsOnly ? 0 : i % 3;
            if (kind == 0) {
                auto* text = new GrText(&picture, at, &look, &look);
                text->setText("name_of_item\n: TypeName");
                owned.emplace_back(text);
            } else if (kind == 1) {
                auto* line = new GrLabeledLine(&picture);
                line->setPen(&pen);
                line->appendPoint(at);
                line->appendPoint(at + FPoint(50, 0));
                line->appendPoint(at + FPoint(50, 40));
                auto* label = new GrText(&picture, at, &look, &look);
                label->setText("role");
                line->setLabel(label);
                auto* head = new GrTriangle(&picture, 10, 12);
                head->setPen(&pen);
                head->setBrush(&brush);
                line->setEndSymbol(head);
                owned.emplace_back(line);
            } else {
                auto* box = new Box(&picture, at, 100, 60);
                box->setPen(&pen);
                box->setBrush(&brush);
                owned.emplace_back(box);
            }
        }
        for (auto& object : owned)
            object->show();
    }
};

void BM_DrawInPicture(benchmark::State& state) {
    Scene scene(false);
    // Drawing the picture's full bounding box leaves no object outside the requested area. It is
    // computed once, ahead of the loop, so its cost and allocations stay out of the figures.
    const FRectangle all = scene.picture.boundingBox();
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations;
        scene.picture.drawIn(all);
        allocated += allocations - before;
    }
    state.counters["device calls"] = static_cast<double>(scene.device.calls) / static_cast<double>(state.iterations());
    state.counters["allocations"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * scene.picture.objects.count());
}
BENCHMARK(BM_DrawInPicture)->Unit(benchmark::kMillisecond);

void BM_RelayoutAllTexts(benchmark::State& state) {
    // With texts only, each of the 10,000 grid places holds a GrText, which is why objectCount is
    // the right number of items per iteration.
    Scene scene(true);
    for (auto _ : state)
        scene.picture.relayoutAll();
    state.SetItemsProcessed(state.iterations() * objectCount);
}
BENCHMARK(BM_RelayoutAllTexts)->Unit(benchmark::kMillisecond);

}  // namespace
