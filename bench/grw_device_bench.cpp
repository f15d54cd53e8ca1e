// The device on a device context in its two roles. Measuring: a device
// without a context answers textWidth and fontHeight for two specs in turn,
// so the one-font cache makes a font on every call; making one must cost a
// cached resolution and no file access. Drawing: lines, rectangles and
// strings into a recording context. Each iteration is 10,000 calls.
#include "foundation/SubString.h"
#include "graphics/FRectangle.h"
#include "graphics/FontSpec.h"
#include "graphics/GrWDevice.h"
#include "graphics/Pen.h"
#include "platform/RecordingContext.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int callsPerIteration = 10000;

void BM_MeasureAlternatingSpecs(benchmark::State& state) {
    GrWDevice device;
    const FontSpec normal("Arial", 0, 10, 0);
    const FontSpec bold("Arial", 1, 10, 0);
    String text = "get_node(): node_p";
    const SubString reference(text, Range(0, text.length()));
    // Resolves both once, as the first print of a process does.
    device.textWidth(reference, normal);
    device.textWidth(reference, bold);
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < callsPerIteration / 2; ++i) {
            const FontSpec& spec = i % 2 ? bold : normal;
            sum += device.textWidth(reference, spec);
            sum += device.fontHeight(spec);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * callsPerIteration);
}
BENCHMARK(BM_MeasureAlternatingSpecs)->Unit(benchmark::kMillisecond);

void BM_DrawIntoRecording(benchmark::State& state) {
    GrWDevice device;
    const Pen pen(0, 1, Color(0, 0, 0));
    const Color black, white(255, 255, 255);
    const FontSpec font("Arial", 0, 10, 0);
    String text = "Customer";
    const SubString label(text, Range(0, text.length()));
    for (auto _ : state) {
        auto* context = new platform::RecordingContext;
        device.setDC(context);
        device.resetDrawingMode();
        for (int i = 0; i < callsPerIteration; ++i) {
            const float x = static_cast<float>(i % 500);
            switch (i % 3) {
            case 0:
                device.drawLine(FPoint(x, 0), FPoint(x + 10, 20), pen);
                break;
            case 1:
                device.drawRectangle(FRectangle(FPoint(x, 5), 40, 20), pen);
                break;
            default:
                device.drawString(FPoint(x, 30), label, font, black, white);
            }
        }
        benchmark::DoNotOptimize(context->records.data());
        device.setDC(nullptr);
        delete context;
    }
    state.SetItemsProcessed(state.iterations() * callsPerIteration);
}
BENCHMARK(BM_DrawIntoRecording)->Unit(benchmark::kMillisecond);

} // namespace
