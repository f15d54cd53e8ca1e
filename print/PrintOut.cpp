// The page loop: the picture is scaled (automatically: shrunk to fit the
// pages asked for; else: the pages counted from the scale asked for), then
// the sheets are printed row by row, each showing the next usable area of
// the drawing at the margin, after the script's info box.
#include "print/PrintOut.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "graphics/GrPicture.h"
#include "graphics/PreviewDevice.h"
#include "graphics/PrintDevice.h"
#include "print/RealSetting.h"

#include <cmath>
#include <climits>

namespace {

String settingText(const char* name) {
    const K5Var* var = globalEnvironment().find(name);
    return var ? var->value : String();
}

bool settingIs(const char* name, const char* value) {
    return settingText(name) == String(value);
}

// Scale and page counts a page loop can work with; anything else (an
// unreadable page size, a zero scale) prints no page rather than an
// infinite or mirrored drawing.
bool usableScale(float scale) {
    return std::isfinite(scale) && scale > 0;
}

// ceil (v), or -1 when that is no page count.
int pageCount(double v) {
    v = std::ceil(v);
    return std::isfinite(v) && v >= 0 && v <= INT_MAX ? static_cast<int>(v) : -1;
}

// The picture draws on `device` while one lives, then on its own again.
class DeviceLoan {
public:
    DeviceLoan(GrPicture& picture, GrDevice& device) : picture(picture), own(picture.device) {
        picture.setDevice(&device);
    }
    ~DeviceLoan() { picture.setDevice(own); }

private:
    GrPicture& picture;
    GrDevice* own;
};

} // namespace

PrintOut::PrintOut()
    : landscape(settingIs(K5_ps_mode, "landscape")), autoScale(settingIs(K5_ps_auto_scale, "1")),
      doInfoBox(settingIs(K5_print_box, "1")) {
    const K5Environment& env = globalEnvironment();
    scale = static_cast<float>(realSetting(K5_ps_scale, scale));
    if (const K5Var* var = env.find(K5_ps_columns))
        horNumPages = static_cast<int>(var->intValue());
    if (const K5Var* var = env.find(K5_ps_rows))
        verNumPages = static_cast<int>(var->intValue());
}

PrintOut::~PrintOut() = default;

int PrintOut::prepare(PrintDevice&) {
    return 0;
}

void PrintOut::relayout() {}

void PrintOut::printInfoBox(GrDevice&) {}

void PrintOut::printSinglePage(PreviewDevice& device) {
    if (picture)
        printSinglePage(device, picture->boundingBox());
}

void PrintOut::printSinglePage(PreviewDevice& device, const FRectangle& area) {
    if (!picture)
        return;
    DeviceLoan loan(*picture, device);
    device.setLandscape(landscape);
    device.setSize(area.width, area.height);
    device.setOriginX(area.x());
    device.setOriginY(area.y());
    picture->drawIn(area);
}

void PrintOut::printPages(PrintDevice& device) {
    if (!picture)
        return;
    device.setLandscape(landscape);
    DeviceLoan loan(*picture, device);

    float W = (landscape ? device.height : device.width) - 2 * margin;
    float H = (landscape ? device.width : device.height) - 2 * margin;
    float xShift = 0;
    float yShift = 0;
    if (doInfoBox && infoBoxSize > margin) {
        const float d = infoBoxSize - margin;
        switch (infoBoxLocation) {
        case TOP:
            H -= d;
            yShift = d;
            break;
        case BOTTOM:
            H -= d;
            break;
        case LEFT:
            W -= d;
            xShift = d;
            break;
        case RIGHT:
            W -= d;
            break;
        }
    }
    currentPageNo = 1;
    if (!(W > 0 && H > 0))
        return;

    FRectangle B = picture->boundingBox();
    if (autoScale) {
        for (int iteration = 0; iteration < 10; ++iteration) {
            const float sx = B.width > horNumPages * W ? horNumPages * W / B.width : 1;
            const float sy = B.height > verNumPages * H ? verNumPages * H / B.height : 1;
            scale = sx < sy ? sx : sy;
            device.hold();
            device.setZoom(scale);
            relayout();
            device.release();
            const FRectangle N = picture->boundingBox();
            if (N.width <= B.width + 0.4f && N.height <= B.height + 0.4f)
                break;
            B = N;
        }
        if (!usableScale(scale))
            return;
    } else {
        if (!usableScale(scale)) {
            horNumPages = verNumPages = 0;
            return;
        }
        device.hold();
        device.setZoom(scale);
        relayout();
        device.release();
        B = picture->boundingBox();
        horNumPages = pageCount(static_cast<double>(B.width) * scale / W);
        verNumPages = pageCount(static_cast<double>(B.height) * scale / H);
        if (horNumPages < 0 || verNumPages < 0) {
            horNumPages = verNumPages = 0;
            return;
        }
    }

    FPoint P = B.origin;
    float ox;
    float oy;
    if (horNumPages == 1 && verNumPages == 1) {
        ox = (B.x() + B.width * 0.5f) * scale - W * 0.5f - margin - xShift;
        oy = (B.y() + B.height * 0.5f) * scale - H * 0.5f - margin - yShift;
        P.x = (ox + margin + xShift) / scale;
        P.y = (oy + margin + yShift) / scale;
        device.setPageRectangle(B);
    } else {
        ox = P.x * scale - margin - xShift;
        oy = P.y * scale - margin - yShift;
    }
    W /= scale;
    H /= scale;
    FRectangle R(P, W, H);

    for (int row = 0; row < verNumPages; ++row) {
        for (int column = 0; column < horNumPages; ++column) {
            device.beginPage();
            if (doInfoBox)
                printInfoBoxUnscaled(device);
            device.setZoom(scale);
            device.setOriginX(ox);
            device.setOriginY(oy);
            device.clip(R);
            picture->drawIn(R);
            device.unclip();
            device.endPage();
            P.x += W;
            ox = P.x * scale - margin - xShift;
            R.origin = P;
            ++currentPageNo;
        }
        P.x -= horNumPages * W;
        ox = P.x * scale - margin - xShift;
        P.y += H;
        oy = P.y * scale - margin - yShift;
        R.origin = P;
    }
}

// The PostScript font scaling reads "K5_zoom", so it is 1 while the box
// draws in device units from the sheet's own origin.
void PrintOut::printInfoBoxUnscaled(GrDevice& device) {
    K5Environment& env = globalEnvironment();
    const K5Var* zoom = env.find(K5_zoom);
    const bool hadZoom = zoom != nullptr;
    const String kept = hadZoom ? zoom->value : String();
    env.set(K5_zoom, "1.0", K5_PW);
    device.setZoom(1.0f);
    device.setOriginX(0);
    device.setOriginY(0);
    printInfoBox(device);
    if (hadZoom)
        env.set(K5_zoom, kept, K5_PW);
}
