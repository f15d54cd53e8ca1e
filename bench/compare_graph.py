"""The generated class diagram that bench/compare prints, in both of its
forms: as the peer's scenario (the fixture repository with the diagram
"Generated" added to Billing's version) and as a DOT file of the same graph
for neato -n2, with the same positions, sizes and labels.

N classes on a grid of 100 columns, each with three attributes and three
operations in its definition (the class definition matrix that the class
diagram draws its compartments from); N - 1 associations, each class but
the first joined to its left neighbour, or to the class above it at the start of a row, with the
multiplicity "0..1" shown at both ends.

    compare_graph.py N SCENARIO.json GRAPH.dot [--without-definitions]

With --without-definitions the classes have none, and their symbols show
their names alone: a diagram that a test prints for its size, not for
what it shows.
"""

import json
import sys

COLUMNS = 100
COLUMN_STEP, ROW_STEP = 220.0, 190.0
WIDTH, HEIGHT = 150.0, 130.0
# The implementation of the fixture objects and the peer's address for it,
# as the client tests' scenario gives them.
IMPLEMENTATION = 0x00070001
# What the class diagram shows at an association's end that gives no
# multiplicity, as the generated ones do: neato's graph shows it too.
MULTIPLICITY = "0..1"


def origin(i):
    return (40.0 + (i % COLUMNS) * COLUMN_STEP, 40.0 + (i // COLUMNS) * ROW_STEP)


def parent(i):
    return i - 1 if i % COLUMNS else i - COLUMNS


def attributes(i):
    return ["a%d : int" % k for k in range(3)]


def operation_parts(i):
    """The operations as the class definition stores them: each one's text
    without its parameters, and its parameters."""
    return [("op%d() : void" % k, ["n : int"]) for k in range(3)]


def operations(i):
    """The operations as the class diagram draws them."""
    return [text.replace("()", "(%s)" % "".join(parameters), 1)
            for text, parameters in operation_parts(i)]


def centre(i):
    x, y = origin(i)
    return (x + WIDTH / 2, y + HEIGHT / 2)


def diagram(n):
    """The scenario's diagram: the tables of the fixture's typed diagrams."""
    nodes, connectors, labels, item_refs = [], [], [], []
    for i in range(n):
        x, y = origin(i)
        nodes.append(["N%d" % i, "cad_class", x, y, WIDTH, HEIGHT])
        labels += [["L%da" % i, "name", "Class%d" % i, "nodes/N%d" % i],
                   ["L%db" % i, "attributes", "".join(a + "\n" for a in attributes(i)),
                    "nodes/N%d" % i],
                   ["L%dc" % i, "methods", "".join(o + "\n" for o in operations(i)),
                    "nodes/N%d" % i]]
        # The name names the class, whose definition the symbol shows.
        item_refs.append(["R%d" % i, "L%da" % i, "Class%d" % i, "cl"])
    for i in range(1, n):
        p = parent(i)
        connectors.append(["C%d" % i, "association", "N%d" % p, "N%d" % i, list(centre(i)),
                           list(centre(p))])
    return {"name": "Generated", "type": "cad", "nodes": nodes, "connectors": connectors,
            "labels": labels, "itemRefs": item_refs}


def scenario(n, with_definitions=True):
    return {
        "implementations": [{"id": IMPLEMENTATION, "name": "Corp", "host": "127.0.0.1",
                             "protocol": "tcp", "policy": 0}],
        "addresses": [{"implementation": IMPLEMENTATION, "address": "127.0.0.1", "port": "tcp"}],
        "repository": {"diagrams": [diagram(n)],
                       "classes": definitions(n) if with_definitions else []},
    }


def definitions(n):
    """Each class's definition, from which the class diagram fills its
    compartments, as the fixture's classes have theirs."""
    return [{"name": "Class%d" % i, "attributes": [a + "\n" for a in attributes(i)],
             "operations": [[text + "\n", parameters] for text, parameters in operation_parts(i)]}
            for i in range(n)]


def extent(n):
    """The width and height in points of the drawing with its 40-point
    border, as the DOT graph spans it."""
    right = max(origin(i)[0] for i in range(min(n, COLUMNS))) + WIDTH + 40.0
    return right, origin(n - 1)[1] + HEIGHT + 40.0


def record_text(text):
    for c in "\\{}|<>\"":
        text = text.replace(c, "\\" + c)
    return text


def dot(n):
    """The same graph for neato -n2: positions in points with the y axis up,
    record nodes of the boxes' size."""
    bottom = extent(n)[1]
    lines = ["graph Generated {",
             '  node [shape=record, fixedsize=true, fontname="Helvetica", fontsize=12, '
             'width=%.4f, height=%.4f];' % (WIDTH / 72, HEIGHT / 72)]
    for i in range(n):
        x, y = centre(i)
        label = "{%s|%s|%s}" % (
            record_text("Class%d" % i),
            "".join(record_text(a) + "\\l" for a in attributes(i)),
            "".join(record_text(o) + "\\l" for o in operations(i)))
        lines.append('  c%d [pos="%.1f,%.1f", label="%s"];' % (i, x, bottom - y, label))
    for i in range(1, n):
        lines.append('  c%d -- c%d [taillabel="%s", headlabel="%s"];'
                     % (parent(i), i, MULTIPLICITY, MULTIPLICITY))
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    n, scenario_path, dot_path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    with open(scenario_path, "w", encoding="utf-8") as f:
        json.dump(scenario(n, "--without-definitions" not in sys.argv[4:]), f)
    with open(dot_path, "w", encoding="utf-8") as f:
        f.write(dot(n))


if __name__ == "__main__":
    main()
