// The load of a whole diagram or matrix: the input is the result bytes of
// the one `loadGraph` or `loadMatrix` call (the result, then the sequences of
// references with their images), which every call of the input gets as its
// answer, so that images left out and asked for read them too. The first
// byte chooses a graph or a matrix and whether a copy of the content is
// loaded behind it. Then the chains are walked from their ends as a printer
// walks them, and the content is destroyed, which unlinks every object.
#include "tests/fuzz/CallSupport.h"

#include "content/FICell.h"
#include "content/FIConnector.h"
#include "content/FIGraph.h"
#include "content/FIMatrix.h"
#include "content/FIRow.h"
#include "content/FISegment.h"
#include "repository/Graph.h"
#include "repository/Matrix.h"
#include "repository/RepositoryInterfaces.h"

#include <vector>

namespace {

// At most `limit` steps: a chain may close on itself.
template <class T> int walk(T* from, T* T::*step, int limit) {
    int steps = 0;
    for (T* at = from; at != nullptr && steps <= limit; at = at->*step)
        ++steps;
    return steps;
}

void loadGraph(const Graph& diagram, bool copy) {
    FIGraph graph;
    if (graph.load(diagram) == 0 && copy)
        graph.loadCopy(diagram);
    for (int i = 0; i < graph.connectors.count(); ++i) {
        const FIConnector* connector = graph.connectors[i];
        const int limit = connector->segments.count();
        walk(connector->firstSegment(), &FISegment::next, limit);
        walk(connector->lastSegment(), &FISegment::previous, limit);
    }
}

void loadMatrix(const Matrix& given, bool copy) {
    FIMatrix matrix;
    if (matrix.load(given) == 0 && copy)
        matrix.loadCopy(given);
    walk(matrix.firstRow(), &FIRow::next, matrix.rows.count());
    walk(matrix.lastRow(), &FIRow::previous, matrix.rows.count());
    for (int i = 0; i < matrix.rows.count(); ++i) {
        const FIRow* row = matrix.rows[i];
        walk(row->firstCell(), &FICell::next, row->cells.count());
        walk(row->lastCell(), &FICell::previous, row->cells.count());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    fuzz::initializeCalls();
    RepositoryInterfaces();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices choices(data, size);
    const uint8_t choice = choices.byte();
    // An accepted reply: id, reply, success, no verifier, no cache reset, no
    // deltas, then the results as an opaque of one record; an empty message
    // list follows.
    const uint32_t length = static_cast<uint32_t>(choices.left());
    const uint32_t padded = (length + 3) & ~3u;
    std::vector<uint8_t> answer(4 + 7 * 4 + 4 + 4 + padded + 8, 0);
    fuzz::putWord(answer, 0, 0x80000000u | static_cast<uint32_t>(answer.size() - 12));
    fuzz::putWord(answer, 12, 1);
    fuzz::putWord(answer, 32, 4 + length);
    fuzz::putWord(answer, 36, 0x80000000u | length);
    std::copy(choices.rest(), choices.rest() + length, answer.begin() + 40);
    fuzz::putWord(answer, answer.size() - 8, 0x80000004u);
    auto server = [&answer](const InProcessConnection::Bytes& call) {
        InProcessConnection::Bytes reply = answer;
        fuzz::putWord(reply, 4, fuzz::requestIdOf(call));
        return reply;
    };
    {
        fuzz::CallScope scope(new fuzz::InProcessImplementation(server));
        if (choice & 1)
            loadMatrix(Matrix(fuzz::fuzzId("Matrix", 1)), choice & 2);
        else
            loadGraph(Graph(fuzz::fuzzId("Graph", 1)), choice & 2);
        fuzz::clearCachedImages();
    }
    fuzz::endInput();
    return 0;
}
