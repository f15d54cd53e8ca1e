// A small diagram made of graphic objects: two boxes with their names (a
// text is placed by its centre) and a circle, with a line between the boxes
// and a Bezier curve drawn beside them.
// Its texts are long along the drawing's x axis, so a turned page shows
// whether they turned with it.
#pragma once

#include "context/IdleTaskManager.h"
#include "graphics/Brush.h"
#include "graphics/FontColor.h"
#include "graphics/GrArc.h"
#include "graphics/GrDevice.h"
#include "graphics/GrPicture.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrText.h"
#include "graphics/Pen.h"

#include <memory>
#include <vector>

class PictureFixture {
public:
    PictureFixture() {
        boxes.push_back(std::make_unique<GrRectangle>(&picture, FPoint(100, 120), 160, 60));
        boxes.push_back(std::make_unique<GrRectangle>(&picture, FPoint(330, 220), 140, 50));
        boxes.push_back(std::make_unique<GrArc>(&picture, FPoint(150, 300), 60, 60));
        for (auto& box : boxes) {
            box->setPen(&pen);
            box->setBrush(&brush);
            box->show();
        }
        texts.push_back(std::make_unique<GrText>(&picture, FPoint(180, 150), &look, &look));
        texts.push_back(std::make_unique<GrText>(&picture, FPoint(400, 245), &look, &look));
        texts[0]->setText("get_node(): node_p");
        texts[1]->setText("Cust\xE9mer (main)");
        for (auto& text : texts)
            text->show();
        for (FPoint* p : {&curve[0], &curve[1], &curve[2], &curve[3]})
            curvePoints.append(p);
    }

    // Lays the picture out for `device` and draws it with the line and the
    // curve.
    void drawOn(GrDevice& device) {
        picture.setDevice(&device);
        picture.relayoutAll();
        picture.drawAll();
        device.drawLine(FPoint(260, 150), FPoint(330, 245), pen);
        device.drawBezier(curvePoints, pen);
    }
    FRectangle boundingBox() const {
        FRectangle box = picture.boundingBox();
        box.unite(FRectangle(FPoint(100, 280), 400, 120));
        return box;
    }

    IdleTaskManager idle;
    GrPicture picture;
    Pen pen{0, 1, Color(0, 0, 0)};
    Brush brush{0, Color(255, 255, 255)};
    FontColor look{FontSpec("Arial", 0, 15, 0), Color(0, 0, 0), Color(255, 255, 255)};
    std::vector<std::unique_ptr<GrNode>> boxes;
    std::vector<std::unique_ptr<GrText>> texts;
    FPoint curve[4] = {FPoint(120, 390), FPoint(250, 290), FPoint(380, 395), FPoint(490, 300)};
    CVList<FPoint> curvePoints;
};
