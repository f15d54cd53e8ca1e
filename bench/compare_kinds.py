"""The generated diagrams of the seven kinds beside the class diagram that
bench/compare prints, each in both of its forms: as the peer's scenario (the
fixture repository with the diagram "Generated" added to Billing's version)
and as a DOT file of the same positioned graph for neato -n2, with the same
texts.

    compare_kinds.py KIND N SCENARIO.json GRAPH.dot [--box-every K] [--lifelines L]

KIND is one of ccd, cod, dfd, etd, mgd, std, ucd; N counts the diagram's
elements (nodes and connectors; a sequence diagram's messages).

  etd  L lifelines (10), N messages, message i from lifeline i mod L to the
       next one, 20 points below the one before; an activation box on the
       sender of every K-th message (K = 1: every message; 0: none)
  ccd, dfd, ucd
       N / 2 nodes on a grid of 50 columns, each but the first joined to its
       left neighbour, or to the node above it at the start of a row (ucd:
       actors in the first column)
  std  N / 3 states on the grid, every tenth a super state of two
       concurrent regions, with a transition to each from its neighbour
  mgd  a generalization tree: each message definition under the one at
       half its index, in that order on the grid
  cod  N / 3 instances on the grid, each link carrying a message
"""

import argparse
import json
import sys

IMPLEMENTATION = 0x00070001
COLUMNS = 50


def grid(i, step_x=200.0, step_y=120.0):
    return (40.0 + (i % COLUMNS) * step_x, 40.0 + (i // COLUMNS) * step_y)


def grid_parent(i):
    return i - 1 if i % COLUMNS else i - COLUMNS


class Drawing:
    """A diagram's tables together with the DOT graph of the same shapes:
    each node a DOT node of its size at its place, each connector an edge
    between points at its ends, each text a label of its own."""

    def __init__(self, kind):
        self.kind = kind
        self.nodes, self.connected, self.connectors, self.labels, self.properties = [], [], [], [], []
        self.dot_nodes, self.dot_edges = [], []
        self.right, self.bottom = 0.0, 0.0

    def extend(self, x, y, w, h):
        self.right, self.bottom = max(self.right, x + w + 40.0), max(self.bottom, y + h + 40.0)

    def shape(self, name, x, y, w, h, label="", shape="box"):
        self.dot_nodes.append((name, x + w / 2, y + h / 2, w, h, label, shape))

    def node(self, name, kind, x, y, w, h, label=None, label_type="name", shape="box"):
        self.nodes.append([name, kind, x, y, w, h])
        self.extend(x, y, w, h)
        if label is not None:
            self.labels.append(["L" + name, label_type, label, "nodes/" + name])
        self.shape(name, x, y, w, h, label or "", shape)

    def box(self, name, kind, owner, x, y, w, h, label=None, label_type="name"):
        self.connected.append([name, kind, owner, x, y, w, h])
        if label is not None:
            self.labels.append(["L" + name, label_type, label, "connectedNodes/" + name])
        self.shape(name, x, y, w, h, label or "")

    def connector(self, name, kind, start, end, start_point, end_point, label=None, label_type="name",
                  on="segments"):
        self.connectors.append([name, kind, start, end, list(end_point), list(start_point)])
        if label is not None:
            self.labels.append(["L" + name, label_type, label, on + "/" + name])
        for end_name, (x, y) in (("s" + name, start_point), ("e" + name, end_point)):
            self.dot_nodes.append((end_name, x, y, 0.5, 0.5, "", "point"))
        self.dot_edges.append(("s" + name, "e" + name, label or ""))

    def scenario(self):
        diagram = {"name": "Generated", "type": self.kind, "nodes": self.nodes,
                   "connected": self.connected, "connectors": self.connectors,
                   "labels": self.labels, "properties": self.properties}
        return {
            "implementations": [{"id": IMPLEMENTATION, "name": "Corp", "host": "127.0.0.1",
                                 "protocol": "tcp", "policy": 0}],
            "addresses": [{"implementation": IMPLEMENTATION, "address": "127.0.0.1", "port": "tcp"}],
            "repository": {"diagrams": [diagram]},
        }

    def dot(self):
        """neato -n2 takes positions in points with the y axis up."""
        lines = ["digraph Generated {",
                 '  node [fixedsize=true, fontname="Helvetica", fontsize=12];',
                 '  edge [fontname="Helvetica", fontsize=12, arrowsize=0.5];']
        for name, x, y, w, h, label, shape in self.dot_nodes:
            lines.append('  %s [shape=%s, pos="%.1f,%.1f", width=%.4f, height=%.4f, label="%s"];'
                         % (name, shape, x, self.bottom - y, w / 72, h / 72, quoted(label)))
        for start, end, label in self.dot_edges:
            lines.append('  %s -> %s [label="%s"];' % (start, end, quoted(label)))
        lines.append("}")
        return "\n".join(lines) + "\n"


def quoted(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def sequence(n, lifelines=10, box_every=1):
    d = Drawing("etd")
    step = 20.0
    messages = n
    height = 40.0 + messages * step
    xs = [100.0 + k * 200.0 for k in range(lifelines)]
    for k, x in enumerate(xs):
        d.node("N%d" % k, "etd_object", x, 100.0, 3.0, height, "o%d:Obj%d" % (k, k), "name_type")
    for i in range(messages):
        s, t = i % lifelines, (i + 1) % lifelines
        y = 120.0 + i * step
        if box_every and i % box_every == 0:
            d.box("B%d" % i, "in_scope_region", "nodes/N%d" % s, xs[s] - 1.0, y - 8.0, 5.0, 16.0)
        d.connector("C%d" % i, "etd_event", "N%d" % s, "N%d" % t, (xs[s] + 1.5, y), (xs[t] + 1.5, y),
                    "m%d()" % i, "event")
    return d


def grid_drawing(kind, n, node_kind, node_label, connector_kind, connector_label, size=(120.0, 40.0),
                 first_kind=None, first_size=None):
    """n / 2 nodes on the grid, each but the first joined to its parent;
    the first column's nodes of first_kind where given."""
    d = Drawing(kind)
    count = max(n // 2, 1)
    for i in range(count):
        x, y = grid(i)
        if first_kind and i % COLUMNS == 0:
            w, h = first_size
            d.node("N%d" % i, first_kind, x, y, w, h, node_label(i))
        else:
            d.node("N%d" % i, node_kind, x, y, size[0], size[1], node_label(i))
    for i in range(1, count):
        p = grid_parent(i)
        (px, py), (x, y) = grid(p), grid(i)
        d.connector("C%d" % i, connector_kind(i) if callable(connector_kind) else connector_kind,
                    "N%d" % p, "N%d" % i, (px + 60.0, py + 20.0), (x + 60.0, y + 20.0),
                    connector_label(i) if connector_label else None)
    return d


def communication(n):
    return grid_drawing("ccd", n, "ccd_class", lambda i: "Class%d" % i, "com_message", lambda i: "send%d" % i)


def data_flow(n):
    return grid_drawing("dfd", n, "data_proc", lambda i: "Proc%d" % i, "data_flow", lambda i: "flow%d" % i)


def use_case(n):
    return grid_drawing("ucd", n, "use_case", lambda i: "Use%d" % i,
                        lambda i: "und_com_assoc" if i % COLUMNS == 1 else "use_case_gen", None,
                        first_kind="ucd_actor", first_size=(30.0, 50.0))


def messages(n):
    """A generalization tree: message i under message (i - 1) / 2, in the
    order of their depth on the grid."""
    d = Drawing("mgd")
    count = max(n // 2, 1)
    for i in range(count):
        x, y = grid(i, 160.0, 100.0)
        d.node("N%d" % i, "message_def", x, y, 120.0, 40.0, "Msg%d" % i)
    for i in range(1, count):
        p = (i - 1) // 2
        (px, py), (x, y) = grid(p, 160.0, 100.0), grid(i, 160.0, 100.0)
        d.connector("C%d" % i, "message_gen_conn", "N%d" % i, "N%d" % p, (x + 60.0, y),
                    (px + 60.0, py + 40.0))
    return d


def collaboration(n):
    """Instances on the grid, each link to the parent carrying a message."""
    d = Drawing("cod")
    count = max(n // 3, 1)
    for i in range(count):
        x, y = grid(i)
        d.node("N%d" % i, "instance", x, y, 120.0, 50.0, "i%d:Cls%d" % (i, i), "name_type")
    for i in range(1, count):
        p = grid_parent(i)
        (px, py), (x, y) = grid(p), grid(i)
        a, b = (px + 60.0, py + 25.0), (x + 60.0, y + 25.0)
        d.connector("C%d" % i, "link", "N%d" % p, "N%d" % i, a, b)
        d.box("M%d" % i, "cod_message", "segments/C%d" % i, (a[0] + b[0]) / 2 - 17.5,
              (a[1] + b[1]) / 2 - 5.0, 35.0, 10.0, "m%d()" % i, "event")
    return d


def states(n):
    """States on the grid; every tenth a super state of two concurrent
    regions with a state in each; transitions to the parent."""
    d = Drawing("std")
    count = max(n // 3, 1)
    for i in range(count):
        x, y = grid(i)
        if i % 10 == 5:
            d.node("N%d" % i, "super_state", x, y, 180.0, 110.0, "Super%d" % i)
            for k in range(2):
                d.box("R%d_%d" % (i, k), "state_region", "nodes/N%d" % i, x + 90.0 * k, y + 32.0, 90.0, 78.0)
        else:
            d.node("N%d" % i, "state", x, y, 120.0, 60.0, "S%d" % i)
    for i in range(1, count):
        p = grid_parent(i)
        (px, py), (x, y) = grid(p), grid(i)
        d.connector("C%d" % i, "transition", "N%d" % p, "N%d" % i, (px + 60.0, py + 30.0),
                    (x + 60.0, y + 30.0), "e%d" % i, "event", on="connectors")
    return d


def elements(kind, n):
    """The drawing of the kind with about n elements (nodes, connected
    nodes and connectors); a sequence diagram's are its messages and a box
    on the sender of each."""
    return sequence(n // 2) if kind == "etd" else KINDS[kind](n)


KINDS = {"ccd": communication, "cod": collaboration, "dfd": data_flow, "etd": sequence, "mgd": messages,
         "std": states, "ucd": use_case}



def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=sorted(KINDS))
    parser.add_argument("n", type=int)
    parser.add_argument("scenario")
    parser.add_argument("graph")
    parser.add_argument("--box-every", type=int, default=1)
    parser.add_argument("--lifelines", type=int, default=10)
    options = parser.parse_args()
    if options.kind == "etd":
        drawing = sequence(options.n, options.lifelines, options.box_every)
    else:
        drawing = KINDS[options.kind](options.n)
    with open(options.scenario, "w", encoding="utf-8") as f:
        json.dump(drawing.scenario(), f)
    with open(options.graph, "w", encoding="utf-8") as f:
        f.write(drawing.dot())
    print("%.1f %.1f" % (drawing.right, drawing.bottom))


if __name__ == "__main__":
    sys.exit(main())
