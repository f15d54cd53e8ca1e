// The EPS preview's bitmap: a diagram-like scene rastered through the
// device on a 4000 x 3000 memory context (2,000 boxes with two lines of
// text each, 2,000 three-point lines each ending in a filled triangle), then
// every pixel read once, pixel by pixel through the context as the preview
// asks for ink, and by packed rows. A scene iteration includes making the
// 1.5 MB bitmap; the fonts are resolved before the timing starts.
#include "foundation/SubString.h"
#include "graphics/Brush.h"
#include "graphics/FRectangle.h"
#include "graphics/FontSpec.h"
#include "graphics/GrWDevice.h"
#include "graphics/Pen.h"
#include "platform/MemoryContext.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <initializer_list>

namespace {

constexpr int width = 4000;
constexpr int height = 3000;
constexpr int columns = 50;
constexpr int boxes = 2000;

const Color black;
const Color white(255, 255, 255);

// The device reads a point list during the call only.
template <class Draw> void drawThrough(std::initializer_list<FPoint> points, Draw draw) {
    CVList<FPoint> list;
    for (const FPoint& p : points)
        list.append(new FPoint(p));
    draw(list);
    list.deleteAll();
}

// Each box in a cell of 80 x 75, joined to the box below it by a line that
// leaves its right side and ends in an arrow head.
void drawScene(GrWDevice& device) {
    const Pen pen(0, 0, black);
    const Brush ink(0, black);
    const FontSpec font("Arial", 0, 10, 0);
    String name = "Customer", attribute = "name: String";
    const SubString first(name, Range(0, name.length()));
    const SubString second(attribute, Range(0, attribute.length()));
    for (int i = 0; i < boxes; ++i) {
        const float x = static_cast<float>(i % columns * 80 + 5);
        const float y = static_cast<float>(i / columns * 75 + 5);
        device.drawRectangle(FRectangle(FPoint(x, y), 64, 40), pen);
        device.drawString(FPoint(x + 3, y + 15), first, font, black, white);
        device.drawString(FPoint(x + 3, y + 32), second, font, black, white);
        drawThrough({{x + 64, y + 20}, {x + 72, y + 20}, {x + 72, y + 72}},
                    [&](const CVList<FPoint>& points) { device.drawLines(points, pen); });
        drawThrough({{x + 72, y + 74}, {x + 68, y + 66}, {x + 76, y + 66}},
                    [&](const CVList<FPoint>& points) { device.fillPolygon(points, ink); });
    }
}

// A device that has drawn the scene once, and its context.
struct DrawnScene {
    DrawnScene() : context(new platform::MemoryContext(width, height)) {
        device.setDC(context);
        device.resetDrawingMode();
        drawScene(device);
    }
    GrWDevice device;
    platform::MemoryContext* context;
};

void BM_RasterScene(benchmark::State& state) {
    DrawnScene warm;
    for (auto _ : state) {
        GrWDevice device;
        auto* context = new platform::MemoryContext(width, height);
        device.setDC(context);
        device.resetDrawingMode();
        drawScene(device);
        benchmark::DoNotOptimize(context->bitmap()->row(0));
    }
    state.SetItemsProcessed(state.iterations() * boxes * 2);
}
BENCHMARK(BM_RasterScene)->Unit(benchmark::kMillisecond);

void BM_ReadEveryPixel(benchmark::State& state) {
    DrawnScene scene;
    const platform::MemoryContext& context = *scene.context;
    for (auto _ : state) {
        long ink = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ink += context.pixel(x, y) != context.backgroundColor();
        benchmark::DoNotOptimize(ink);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_ReadEveryPixel)->Unit(benchmark::kMillisecond);

void BM_ReadPackedRows(benchmark::State& state) {
    DrawnScene scene;
    const platform::Bitmap& bitmap = *scene.context->bitmap();
    for (auto _ : state) {
        long ink = 0;
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = bitmap.row(y);
            for (std::size_t i = 0; i < bitmap.rowBytes(); ++i)
                ink += std::popcount(row[i]);
        }
        benchmark::DoNotOptimize(ink);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_ReadPackedRows)->Unit(benchmark::kMillisecond);

} // namespace
