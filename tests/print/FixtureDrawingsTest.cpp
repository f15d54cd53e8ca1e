// The eight diagrams of the peer's fixture as the main job prints them: laid
// out on the PostScript device with the installation's fonts, each must look
// drawn by a person. Every connector end lies on the outline of the node it
// meets, no connector has zero length, and every label has a type that the
// vocabulary gives its component.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "context/CompKnowledgeDB.h"
#include "context/LabelFact.h"
#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "content/FILabel.h"
#include "content/FINode.h"
#include "content/FISegment.h"
#include "diagram/CompCollection.h"
#include "diagram/EGraphNode.h"
#include "diagram/EditorConnector.h"
#include "diagram/EvTraceNode.h"
#include "graphics/Gr1Segment.h"
#include "graphics/GrArc.h"
#include "graphics/GrComposite.h"
#include "graphics/GrDiamond.h"
#include "graphics/GrQualAssoc.h"
#include "graphics/GrZigZagLine.h"
#include "graphics/GrRectCentered.h"
#include "graphics/GrTextCircle.h"
#include "print/DiagramPrintOuts.h"
#include "print/GrPSDevice.h"
#include "repository/Graph.h"
#include "tests/content/ContentAtThePeer.h"
#include "tests/print/PrintTestSupport.h"

namespace {

const std::string billing = "Corp/Proj/Main/1/Analysis/Billing/";

struct FixtureDiagram {
    const char* path;
    std::function<DiagramPrintOut*()> make;
};

const FixtureDiagram diagrams[] = {
    {"Orders", [] { return new CADPrintOut; }},
    {"communication/Flow", [] { return new CCDPrintOut; }},
    {"states/Checkout", [] { return new CODPrintOut; }},
    {"states/Payments", [] { return new DFDPrintOut; }},
    {"states/Ordering", [] { return new ETDPrintOut; }},
    {"states/Messages", [] { return new MGDPrintOut; }},
    {"states/OrderStates", [] { return new STDPrintOut; }},
    {"states/Shop", [] { return new UCDPrintOut; }},
};

float distance(const FPoint& a, const FPoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

float distanceToSegment(const FPoint& p, const FPoint& a, const FPoint& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
    const float t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0f, 1.0f) : 0.0f;
    return distance(p, FPoint(a.x + t * dx, a.y + t * dy));
}

float distanceToPolygon(const FPoint& p, const std::vector<FPoint>& corners) {
    float nearest = INFINITY;
    for (size_t i = 0; i < corners.size(); ++i)
        nearest = std::min(nearest, distanceToSegment(p, corners[i], corners[(i + 1) % corners.size()]));
    return nearest;
}

// The ellipse inscribed in `r`, walked in small steps: plenty for a tolerance
// of a point on shapes a few hundred points across.
float distanceToEllipse(const FPoint& p, const FRectangle& r) {
    const float cx = r.x() + r.width / 2, cy = r.y() + r.height / 2;
    float nearest = INFINITY;
    for (int i = 0; i < 3600; ++i) {
        const double a = i * M_PI / 1800;
        nearest = std::min(nearest, distance(p, FPoint(cx + r.width / 2 * std::cos(a), cy + r.height / 2 * std::sin(a))));
    }
    return nearest;
}

float distanceToRectangle(const FPoint& p, const FRectangle& r) {
    const float right = r.x() + r.width, bottom = r.y() + r.height;
    return distanceToPolygon(p, {r.origin, FPoint(right, r.y()), FPoint(right, bottom), FPoint(r.x(), bottom)});
}

// How far `p` is from the outline a connector end is clipped to: the shape's
// own for the round and the diamond shapes, the nearest part's for a
// composite, the line itself (as thick as its rectangle) for a line shape,
// else its rectangle's.
float distanceToOutline(const FPoint& p, GrPositional* shape) {
    if (auto* composite = dynamic_cast<GrComposite*>(shape)) {
        float nearest = INFINITY;
        for (int i = 0; i < composite->children.count(); ++i)
            nearest = std::min(nearest, distanceToOutline(p, composite->children[i]));
        return nearest;
    }
    const FRectangle r = shape->rectangle;
    if (dynamic_cast<GrArc*>(shape) || dynamic_cast<GrTextCircle*>(shape))
        return distanceToEllipse(p, r);
    const float cx = r.x() + r.width / 2, cy = r.y() + r.height / 2;
    if (dynamic_cast<GrDiamond*>(shape))
        return distanceToPolygon(p, {FPoint(cx, r.y() + r.height), FPoint(r.x(), cy), FPoint(cx, r.y()),
                                     FPoint(r.x() + r.width, cy)});
    if (dynamic_cast<Gr1Segment*>(shape) && r.contains(p))
        return 0;
    return distanceToRectangle(p, r);
}

class FixtureDrawings : public ContentAtThePeer {
protected:
    void SetUp() override {
        ContentAtThePeer::SetUp();
        useInstallation(ZIDIRID_SOURCE_DIR, false);
        start();
        device.setSize(595, 842);
    }
    // The print-out of the diagram, prepared on the PostScript device.
    std::unique_ptr<DiagramPrintOut> prepared(const FixtureDiagram& d) {
        std::unique_ptr<DiagramPrintOut> po(d.make());
        po->graph = Graph(fixtureRepository::id(billing + d.path));
        EXPECT_EQ(po->prepare(device), 0);
        return po;
    }
    // The component's path below its diagram, for messages.
    static std::string nameOf(FIComponent* component) { return std::to_string(component->id.counter); }

    GrPSDevice device;
};

TEST_F(FixtureDrawings, ConnectorsEndOnTheOutlinesOfTheirNodes) {
    for (const FixtureDiagram& d : diagrams) {
        SCOPED_TRACE(d.path);
        auto po = prepared(d);
        CVList<FIConnector>& connectors = po->collection->connectors;
        ASSERT_GT(connectors.count(), 0);
        for (int i = 0; i < connectors.count(); ++i) {
            auto* connector = dynamic_cast<EditorConnector*>(connectors[i]);
            ASSERT_TRUE(connector);
            SCOPED_TRACE(std::string(connector->type.chars()) + " " + nameOf(connector));
            const CVList<FPoint>& points = connector->line->points;
            ASSERT_GE(points.count(), 2);
            float length = 0;
            for (int k = 1; k < points.count(); ++k)
                length += distance(*points[k - 1], *points[k]);
            EXPECT_GT(length, 1.0f);
            struct End {
                const char* which;
                EditorComponent* component;
                FPoint point;
            };
            std::vector<End> ends{End{"first", connector->fromComponent(), *points[0]},
                                  End{"last", connector->toComponent(), *points[points.count() - 1]}};
            // A qualified line meets its node at the qualifier box, and starts on the box.
            if (auto* qualified = dynamic_cast<GrQualAssoc*>(connector->line)) {
                EXPECT_LE(distanceToRectangle(ends[0].point, qualified->qualifierBox.rectangle), 1.0f);
                ends[0].point = qualified->attachPoint;
            }
            for (const End& end : ends) {
                auto* node = dynamic_cast<EGraphNode*>(end.component);
                if (!node)
                    continue;
                float off = distanceToOutline(end.point, node->shape);
                // An object's lifeline also meets events at its head box.
                if (auto* object = rttiCast<EvTraceObject>(node))
                    off = std::min(off, distanceToRectangle(end.point, object->headBox()));
                EXPECT_LE(off, 1.0f)
                    << end.which << " point (" << end.point.x << ", " << end.point.y << ") off "
                    << node->fiPart()->type.chars();
            }
        }
    }
}

TEST_F(FixtureDrawings, EveryLabelHasATypeOfItsComponent) {
    for (const FixtureDiagram& d : diagrams) {
        SCOPED_TRACE(d.path);
        auto po = prepared(d);
        CompCollection& c = *po->collection;
        std::vector<FIComponent*> components;
        for (int i = 0; i < c.nodes.count(); ++i)
            components.push_back(c.nodes[i]);
        for (int i = 0; i < c.connectors.count(); ++i)
            components.push_back(c.connectors[i]);
        for (int i = 0; i < c.connectedNodes.count(); ++i)
            components.push_back(c.connectedNodes[i]);
        for (int i = 0; i < c.segments.count(); ++i)
            components.push_back(c.segments[i]);
        int labels = 0;
        for (FIComponent* component : components) {
            // A segment's labels are those its connector's type carries.
            auto* segment = dynamic_cast<FISegment*>(component);
            const String type = segment && segment->connector ? segment->connector->type : component->type;
            CompFact* fact = CompKnowledgeDB::findFact(type);
            for (int k = 0; k < component->labels.count(); ++k, ++labels) {
                const String& label = component->labels[k]->type;
                SCOPED_TRACE(std::string(type.chars()) + " " + nameOf(component) + " " + label.chars());
                ASSERT_TRUE(fact);
                LabelFact* labelFact = fact->labelFacts.find(label);
                ASSERT_TRUE(labelFact);
                EXPECT_EQ(labelFact->onSegment != 0, segment != nullptr);
            }
        }
        EXPECT_GT(labels, 0);
    }
}

} // namespace
