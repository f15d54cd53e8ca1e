// An EPS print of a large class diagram: N class boxes (name, one
// attribute, one operation, three compartments) on a 100-column grid and
// N - 1 association lines (node i > 0 joined to a random earlier node,
// fixed seed), drawn once on the preview device and once on the PostScript
// device into a file. The anchor, when neato is installed, is the same
// graph written as DOT with fixed positions and rendered by neato -n2
// -Teps. The same drawing recorded once into a metafile and written as an
// EMF, or converted and written as a placeable WMF, stands beside it; the
// file size is the counter "bytes". The whole print of the same graph
// stands beside them too: the class diagram answered by the in-process seam
// from loadGraph reply bytes made once, its components, layout, automatic
// scaling, preview and PostScript into a file, as the printer does it. Run by
// hand from the build tree with K5_HOME at the source tree.
#include "bench/InProcessReply.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/SubString.h"
#include "graphics/Brush.h"
#include "graphics/FontSpec.h"
#include "graphics/Pen.h"
#include "platform/FileReplacement.h"
#include "platform/Metafiles.h"
#include "platform/ScreenContext.h"
#include "print/EMFDevice.h"
#include "print/EPSIDevice.h"
#include "print/GrPSDevice.h"
#include "print/MsTPrintDC.h"
#include "print/PlaceableHeader.h"
#include "print/WinPrintDevice.h"
#include "diagram/CompCollection.h"
#include "print/DiagramPrintOuts.h"
#include "print/MsPrinter.h"
#include "tests/repository/DiagramImages.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float columnStep = 180;
constexpr float rowStep = 120;
constexpr float boxWidth = 140;
constexpr float boxHeight = 80;

struct Graph {
    std::vector<FPoint> origins;
    std::vector<int> parent;
    std::vector<String> names;
};

Graph makeGraph(int n) {
    Graph g;
    std::mt19937 random(61);
    for (int i = 0; i < n; ++i) {
        g.origins.emplace_back((i % 100) * columnStep, (i / 100) * rowStep);
        g.parent.push_back(i == 0 ? -1 : static_cast<int>(random() % static_cast<unsigned>(i)));
        g.names.emplace_back(("Class" + std::to_string(i)).c_str());
    }
    return g;
}

void drawGraph(const Graph& g, GrDevice& device) {
    const FontSpec font("Arial", 0, 15, 0);
    const Pen pen;
    const Color black(0, 0, 0), white(255, 255, 255);
    String attribute("count : int"), operation("run() : void");
    for (std::size_t i = 0; i < g.origins.size(); ++i) {
        const FPoint o = g.origins[i];
        device.drawRectangle(FRectangle(o, boxWidth, boxHeight), pen);
        device.drawLine(FPoint(o.x, o.y + 26), FPoint(o.x + boxWidth, o.y + 26), pen);
        device.drawLine(FPoint(o.x, o.y + 53), FPoint(o.x + boxWidth, o.y + 53), pen);
        String& name = const_cast<String&>(g.names[i]);
        device.drawString(FPoint(o.x + 4, o.y + 18),
                          SubString(name, Range(0, static_cast<int>(name.length()))), font, black,
                          white);
        device.drawString(FPoint(o.x + 4, o.y + 45), SubString(attribute, Range(0, 11)), font,
                          black, white);
        device.drawString(FPoint(o.x + 4, o.y + 72), SubString(operation, Range(0, 12)), font,
                          black, white);
        if (g.parent[i] >= 0) {
            const FPoint p = g.origins[static_cast<std::size_t>(g.parent[i])];
            device.drawLine(FPoint(o.x + boxWidth / 2, o.y),
                            FPoint(p.x + boxWidth / 2, p.y + boxHeight), pen);
        }
    }
}

void printGraph(const Graph& g, const char* path) {
    const FRectangle box(FPoint(0, 0), 99 * columnStep + boxWidth,
                         static_cast<float>((g.origins.size() - 1) / 100) * rowStep + boxHeight);
    EPSIDevice preview;
    preview.setSize(box.width, box.height);
    drawGraph(g, preview);
    std::FILE* file = std::fopen(path, "w");
    GrPSDevice ps;
    ps.setSize(595, 842);
    ps.beginDocument("bench", file, &preview);
    ps.beginPage();
    ps.setPageRectangle(box);
    ps.setZoom(595 / box.width);
    ps.clip(box);
    drawGraph(g, ps);
    ps.unclip();
    ps.endPage();
    ps.endDocument(nullptr);
    std::fclose(file);
}

// The loadGraph reply of the graph: a class box with its name per node, an
// association of one segment from each node to its parent's bottom.
Bytes classDiagramReply(const Graph& g, const OBID& diagram) {
    using namespace diagramImages;
    uint32_t counter = 100;
    std::vector<Element> nodes, connectors, segments, labels;
    for (std::size_t i = 0; i < g.origins.size(); ++i) {
        const FPoint o = g.origins[i];
        nodes.push_back({makeId("Node", counter++),
                         componentSections("N", "cad_class", diagram) + section("GraphComponent") +
                             section("Node", floats({o.x, o.y, boxWidth, boxHeight}))});
        labels.push_back({makeId("CompLabel", counter++),
                          labelImage("L", diagram, g.names[i].chars(), nodes.back().first)});
    }
    for (std::size_t i = 1; i < g.origins.size(); ++i) {
        const std::size_t p = static_cast<std::size_t>(g.parent[i]);
        const FPoint o = g.origins[i], q = g.origins[p];
        connectors.push_back({makeId("Connector", counter++),
                              connectorImage("C", diagram, 1, q.x + boxWidth / 2, q.y + boxHeight, nodes[p].first,
                                             nodes[i].first)});
        segments.push_back({makeId("Segment", counter++),
                            segmentImage("S", diagram, o.x + boxWidth / 2, o.y, connectors.back().first, OBID(),
                                         OBID())});
    }
    return words({1}) + references(nodes) + references(connectors) + words({0}) + references(segments) +
           references(labels) + words({0}) + words({0});
}

void BM_WholePrint(benchmark::State& state) {
    static BenchBroker broker;
    if (!globalEnvironment().find(K5_home))
        globalEnvironment().set(K5_home, ZIDIRID_SOURCE_DIR, K5_RW);
    const Graph g = makeGraph(static_cast<int>(state.range(0)));
    const OBID diagram = makeId("Graph", 1);
    serveReply(classDiagramReply(g, diagram));
    {
        CADPrintOut printOut;
        printOut.doInfoBox = 0;
        printOut.graph = ::Graph(diagram);
        MsPrinter printer;
        for (auto _ : state)
            if (printer.printEncapsulated(printOut, "bench", PathName("print_bench_whole.eps"), MsPrinter::EPSI) != 0 ||
                broker.handler.count() != 0)
                state.SkipWithError("the print failed");
        state.counters["components"] = static_cast<double>(printOut.collection->componentCount());
        state.counters["per_component"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * printOut.collection->componentCount(),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("print_bench_whole.eps"));
    }
    ORB_admin::destroyInstance();
    ORB_admin::instance().bindFactories();
}
// 3,000 and 30,000 for the growth of the cost per component.
BENCHMARK(BM_WholePrint)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_EpsPrint(benchmark::State& state) {
    if (!globalEnvironment().find(K5_home))
        globalEnvironment().set(K5_home, ZIDIRID_SOURCE_DIR, K5_RW);
    const Graph g = makeGraph(static_cast<int>(state.range(0)));
    for (auto _ : state)
        printGraph(g, "print_bench.eps");
}
BENCHMARK(BM_EpsPrint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same drawing on one page of a printer file (format NONE): the
// installation's "PostScript" printer, A4.
bool printGraphOnPrinter(const Graph& g, const char* path) {
    const FRectangle box(FPoint(0, 0), 99 * columnStep + boxWidth,
                         static_cast<float>((g.origins.size() - 1) / 100) * rowStep + boxHeight);
    WinPrintDevice printer("PostScript");
    printer.setDC(new MsTPrintDC("PostScript"));
    printer.paperWidth = 595.44f;
    printer.paperHeight = 841.68f;
    printer.outputFile = path;
    if (printer.beginDocument("bench", nullptr, nullptr) != 0)
        return false;
    printer.setLandscape(0);
    printer.beginPage();
    printer.setZoom(printer.width / box.width);
    printer.clip(box);
    drawGraph(g, printer);
    printer.unclip();
    printer.endPage();
    printer.endDocument(nullptr);
    return printer.endResult == 0;
}

void BM_PrinterFilePrint(benchmark::State& state) {
    if (!globalEnvironment().find(K5_home))
        globalEnvironment().set(K5_home, ZIDIRID_SOURCE_DIR, K5_RW);
    const Graph g = makeGraph(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!printGraphOnPrinter(g, "print_bench.ps")) {
            state.SkipWithError("the printer document could not be written");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size("print_bench.ps"));
}
BENCHMARK(BM_PrinterFilePrint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A printer document of N pages, a box on each: the document's end takes in
// every page's box, and the time per page stays the same as N grows.
void BM_PrinterDocumentPages(benchmark::State& state) {
    if (!globalEnvironment().find(K5_home))
        globalEnvironment().set(K5_home, ZIDIRID_SOURCE_DIR, K5_RW);
    const int pages = static_cast<int>(state.range(0));
    const Pen pen;
    for (auto _ : state) {
        WinPrintDevice printer("PostScript");
        printer.setDC(new MsTPrintDC("PostScript"));
        printer.paperWidth = 595.44f;
        printer.paperHeight = 841.68f;
        printer.outputFile = "print_bench_pages.ps";
        if (printer.beginDocument("bench", nullptr, nullptr) != 0) {
            state.SkipWithError("the printer document could not be begun");
            return;
        }
        printer.setLandscape(0);
        for (int page = 0; page < pages; ++page) {
            printer.beginPage();
            printer.drawRectangle(FRectangle(FPoint(page % 400, page % 500), 100, 80), pen);
            printer.endPage();
        }
        printer.endDocument(nullptr);
        if (printer.endResult != 0) {
            state.SkipWithError("the printer document could not be written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_PrinterDocumentPages)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond);

void BM_NeatoAnchor(benchmark::State& state) {
    if (std::system("neato -V > /dev/null 2>&1") != 0) {
        state.SkipWithError("neato is not installed (graphviz)");
        return;
    }
    const Graph g = makeGraph(static_cast<int>(state.range(0)));
    std::string dot = "digraph G {\nnode [shape=record, fontname=Arial, fontsize=15];\n";
    for (std::size_t i = 0; i < g.origins.size(); ++i) {
        dot += "n" + std::to_string(i) + " [label=\"{" + g.names[i].chars() +
               "|count : int|run() : void}\", pos=\"" + std::to_string(g.origins[i].x) + "," +
               std::to_string(-g.origins[i].y) + "!\"];\n";
        if (g.parent[i] >= 0)
            dot += "n" + std::to_string(i) + " -> n" + std::to_string(g.parent[i]) + ";\n";
    }
    dot += "}\n";
    std::FILE* file = std::fopen("print_bench.dot", "w");
    std::fwrite(dot.data(), 1, dot.size(), file);
    std::fclose(file);
    for (auto _ : state)
        if (std::system("neato -n2 -Teps print_bench.dot -o print_bench_neato.eps") != 0)
            state.SkipWithError("neato failed");
}
BENCHMARK(BM_NeatoAnchor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The metafile print's steps: record at the box, close, convert for WMF,
// write the file. Answers its size.
std::size_t printGraphMetafile(const Graph& g, const char* path, bool enhanced) {
    const FRectangle box(FPoint(0, 0), 99 * columnStep + boxWidth,
                         static_cast<float>((g.origins.size() - 1) / 100) * rowStep + boxHeight);
    const platform::ScreenContext screen;
    auto* recording = new platform::TEnhMetaFileDC(screen);
    EMFDevice device;
    device.setDC(recording);
    device.prepareContext();
    device.setSize(box.width, box.height);
    drawGraph(g, device);
    const std::unique_ptr<platform::EnhancedMetafile> metafile = recording->close();
    std::string bytes(metafile->bytes().begin(), metafile->bytes().end());
    if (!enhanced) {
        const platform::DeviceRect frame = metafile->frame();
        const PlaceableHeader header = PlaceableHeader::forFrame(frame.right - frame.left, frame.bottom - frame.top);
        const std::vector<uint8_t> bits = platform::windowsMetafileBits(*metafile, header.unitsPerInch);
        bytes = header.bytes();
        bytes.append(bits.begin(), bits.end());
    }
    platform::replaceFileContents(path, bytes, 0666);
    return bytes.size();
}

void BM_MetafilePrint(benchmark::State& state) {
    const Graph g = makeGraph(static_cast<int>(state.range(0)));
    const bool enhanced = state.range(1) != 0;
    std::size_t size = 0;
    for (auto _ : state)
        size = printGraphMetafile(g, enhanced ? "print_bench.emf" : "print_bench.wmf", enhanced);
    state.counters["bytes"] = static_cast<double>(size);
    state.SetLabel(enhanced ? "EMF" : "WMF");
}
BENCHMARK(BM_MetafilePrint)->Args({1000, 1})->Args({10000, 1})->Args({1000, 0})->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
