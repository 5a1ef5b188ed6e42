// The window paints its picture in tiles, each from the items the spatial
// index finds there: every tile must hold the pixels of the whole picture,
// at every zoom and scroll position, whatever state (pen, open polygon,
// flash holes, layer images) the items left out would have carried.
#include "platform/TiledPicture.h"
#include "app/DrawingArea.h"
#include "core/LayerSelection.h"
#include "drill/DrillReader.h"
#include "platform/RasterSurface.h"
#include "support/FakePorts.h"
#include "support/GerberSession.h"
#include "view/ItemIndex.h"
#include "view/LayerPainting.h"

#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvane;

namespace {

const std::string Data = KORVANE_TEST_DATA;

QImage wholePicture(const DisplayList &list, const LayerLook &look, RegionFill fill, const PixelMapping &map, int w,
                    int h)
{
    RasterSurface raster(w, h);
    paintLayers(raster, list, look, fill, map);
    return raster.takeImage();
}

// Counts the pixels of the part at (x, y) that differ from the whole picture.
int differingPixels(const QImage &whole, const QImage &part, QPoint at)
{
    int differing = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            differing += part.pixel(x, y) != whole.pixel(at.x() + x, at.y() + y);
    return differing;
}

// Every tile, and parts that start and end within tiles, against the whole.
void expectTilesPaintTheWhole(const DisplayList &list, const LayerLook &look, RegionFill fill, const PixelMapping &map,
                              int w, int h, const std::string &what)
{
    const QImage whole = wholePicture(list, look, fill, map, w, h);
    TiledPicture tiled;
    tiled.show(
        list, [&] { return std::make_shared<const ItemIndex>(list, look); }, look, fill, map, w, h);
    const QRect parts[] = {{0, 0, w, h}, {100, 37, 300, 211}, {w - 301, h - 199, 301, 199}, {255, 255, 2, 2}};
    for (const QRect &r : parts) {
        const QRect cut = r.intersected(QRect(0, 0, w, h));
        for (int threads : {1, 3})
            EXPECT_EQ(differingPixels(whole, tiled.part(cut, threads), cut.topLeft()), 0)
                << what << ": part " << cut.x() << "," << cut.y() << " " << cut.width() << "x" << cut.height();
    }
}

struct MixedBoard : korvane::testing::GerberSession {
    MixedBoard()
    {
        load({{1, Data + "/gerber/copper_mm.gbr"},
              {2, Data + "/gerber/silk_inch.gbr"},
              {3, Data + "/gerber/gerbv/am-test.gbx"}});
        assignLayerFile(doc.layers.slot(4), Data + "/drill/board.drl", LayerLoadKind::Drill);
        doc.keepExisting = 1;
        DrillLoadContext drill{doc, settings.drillIn, prompter, status, nullptr};
        loadDrillFiles(drill, pendingDrillFiles(doc.layers));
        for (int n = 1; n <= 4; ++n)
            doc.layers.slot(n).visible = 1;
    }

    // zoom times closer than a fit into 600 x 400, about the board's centre.
    PixelMapping mapping(double zoom, int w, int h) const
    {
        PixelMapping map;
        map.mmPerPixelX = map.mmPerPixelY = std::max(doc.extentX / 560, doc.extentY / 360) / zoom;
        map.offsetX = static_cast<int>(std::floor((doc.minX + doc.extentX / 2) / map.mmPerPixelX)) - w / 2;
        map.offsetY = static_cast<int>(std::floor(-(doc.minY + doc.extentY / 2) / map.mmPerPixelY)) - h / 2;
        return map;
    }
};

TEST(TiledPicture, TilesOfARealBoardHoldTheWholePicturesPixels)
{
    MixedBoard board;
    constexpr int W = 1100, H = 700;
    for (double zoom : {1.0, 7.0, 40.0})
        for (RegionFill fill : {RegionFill::Solid, RegionFill::Hatch}) {
            LayerLook look = LayerLook::from(board.doc.layers);
            const std::string at = "zoom " + std::to_string(zoom) + (fill == RegionFill::Hatch ? " hatched" : "");
            expectTilesPaintTheWhole(board.doc.displayList, look, fill, board.mapping(zoom, W, H), W, H, at);
            // A negative layer is an image of its own; a hidden one paints nothing.
            look.negative[2] = true;
            look.visible[4] = false;
            expectTilesPaintTheWhole(board.doc.displayList, look, fill, board.mapping(zoom, W, H), W, H,
                                     at + ", negative silk, drill hidden");
        }
}

// Items whose state crosses tiles: a stroke from the pen's first place, a
// region whose corners all lie outside a tile it covers, a flash whose hole
// lies outside its body, figures far larger than the picture, a polygon
// left open by another layer, and coordinates a damaged file may hold.
TEST(TiledPicture, StateThatCrossesTilesIsCarriedAsTheWholePassCarriesIt)
{
    Document doc;
    for (int n = 1; n <= 3; ++n) {
        doc.layers.slot(n).colour = n == 1 ? colours::Red : n == 2 ? colours::Blue : colours::Lime;
        doc.layers.slot(n).visible = 1;
    }
    auto add = [&](ItemKind kind, int layer, double x1, double y1, double x2 = 0, double y2 = 0, double width = 0,
                   std::int32_t role = RoleDraw, int colourLayer = -1) {
        AppendArgs a{kind};
        a.layer = layer;
        a.colourLayer = colourLayer < 0 ? layer : colourLayer;
        a.x1 = x1;
        a.y1 = y1;
        a.x2 = x2;
        a.y2 = y2;
        a.width = width;
        a.role = role;
        a.fill = 1;
        doc.appendItem(a);
    };
    add(ItemKind::LineTo, 1, 40, -30, 0, 0, 0.5);  // from the pen's first place
    // A large region: no corner within the middle tiles.
    for (auto [x, y] : {std::pair{1.0, -1.0}, {99.0, -2.0}, {98.0, -69.0}, {2.0, -68.0}})
        add(ItemKind::PolygonVertex, 1, x, y);
    add(ItemKind::PolygonClose, 1, 50, -35, 0, 0, 1);
    // A flash with a clear hole, and one whose hole lies beside its body.
    add(ItemKind::Ellipse, 2, 20, -20, 30, -30, 0, RoleFlash);
    add(ItemKind::Ellipse, 2, 24, -24, 26, -26, 0, RoleAuxiliary, 0);
    add(ItemKind::Ellipse, 2, 60, -20, 62, -22, 0, RoleFlash);
    add(ItemKind::Rectangle, 2, 70, -20, 75, -25, 0, RoleAuxiliary, 0);
    // A clear stroke over another layer, and a ring far larger than the picture.
    add(ItemKind::MoveTo, 3, 0, -35);
    add(ItemKind::LineTo, 3, 100, -36, 0, 0, 3, RoleDraw, 0);
    add(ItemKind::Ellipse, 3, -400, -400, 500, 330, 2, RoleFlash);
    // Vertices of one layer left open, then a region of another.
    add(ItemKind::PolygonVertex, 2, 10, -50);
    add(ItemKind::PolygonVertex, 2, 90, -55);
    for (auto [x, y] : {std::pair{50.0, -40.0}, {80.0, -60.0}, {20.0, -65.0}})
        add(ItemKind::PolygonVertex, 3, x, y);
    add(ItemKind::PolygonClose, 3, 0, 0, 0, 0, 0);
    add(ItemKind::MoveTo, 1, std::numeric_limits<double>::quiet_NaN(), -10);
    add(ItemKind::LineTo, 1, 1e12, -12, 0, 0, 0.2);
    add(ItemKind::ArcCcw, 1, 10, -10, 50, -50, 0.8);
    doc.hasData = 1;

    PixelMapping map;
    map.mmPerPixelX = map.mmPerPixelY = 0.1;
    map.offsetX = -20;
    map.offsetY = -15;
    const LayerLook look = LayerLook::from(doc.layers);
    for (RegionFill fill : {RegionFill::Solid, RegionFill::Hatch})
        expectTilesPaintTheWhole(doc.displayList, look, fill, map, 1040, 760, "crossing state");
    // The same items, layer 3 moved below so that the clear stroke is drawn
    // as part of the one pass.
    LayerLook single = look;
    single.visible[2] = single.visible[3] = false;
    expectTilesPaintTheWhole(doc.displayList, single, RegionFill::Solid, map, 1040, 760, "one layer");
}

// What the window shows against the whole picture; the number of pixels that differ.
int shownAgainstWhole(DrawingArea &area)
{
    const QImage whole = area.picture().convertToFormat(QImage::Format_RGB32);
    const QImage seen = area.scrollArea()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect shown = QRect(area.scrollPosition(), seen.size()).intersected(whole.rect());
    return differingPixels(whole, seen.copy(QRect(QPoint(0, 0), shown.size())), shown.topLeft());
}

// The window: zoomed and scrolled, what it shows is the whole picture's part.
TEST(TiledPicture, TheZoomedWindowShowsTheWholePicturesPixels)
{
    MixedBoard board;
    korvane::testing::FakePrompter prompter;
    DrawingArea area(board.doc, prompter);
    area.resize(700, 500);
    area.show();
    area.setInitialSize();
    board.doc.hasData = 1;
    area.view().fitLoadedDrawing("");
    for (int step = 0; step < 5; ++step) {
        if (step > 0)
            area.zoomIn();
        QScrollBar *h = area.scrollArea()->horizontalScrollBar(), *v = area.scrollArea()->verticalScrollBar();
        ASSERT_FALSE(area.picture().isNull());
        for (double along : {0.0, 0.37, 1.0}) {
            h->setValue(static_cast<int>(h->maximum() * along));
            v->setValue(static_cast<int>(v->maximum() * (1 - along)));
            EXPECT_EQ(shownAgainstWhole(area), 0) << "zoom step " << step << ", scrolled to "
                                                  << area.scrollPosition().x() << "," << area.scrollPosition().y();
        }
    }
    // Tiles kept from before serve only the drawing they were painted for.
    area.scrollArea()->horizontalScrollBar()->setValue(area.scrollArea()->horizontalScrollBar()->maximum() / 2);
    area.scrollArea()->verticalScrollBar()->setValue(area.scrollArea()->verticalScrollBar()->maximum() / 2);
    const QImage zoomed = area.scrollArea()->viewport()->grab().toImage();
    for (int n = 1; n <= 4; ++n)
        board.doc.layers.slot(n).visible = 0;
    area.redraw();
    EXPECT_EQ(shownAgainstWhole(area), 0) << "the layers hidden";
    EXPECT_NE(area.scrollArea()->viewport()->grab().toImage(), zoomed);
    for (int n = 1; n <= 4; ++n)
        board.doc.layers.slot(n).visible = 1;
    area.redraw();
    EXPECT_EQ(area.scrollArea()->viewport()->grab().toImage(), zoomed) << "shown again";
    area.fitAll();
    EXPECT_EQ(shownAgainstWhole(area), 0) << "fitted again";
}

}  // namespace
