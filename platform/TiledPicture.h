#pragma once
// A drawing shown in tiles: the window's picture may be far larger than
// what is seen, so each tile of it is painted when it first comes into
// view (the tiles one exposure needs on worker threads, while the caller
// waits) and kept for scrolling back. A tile is painted from the units of
// the spatial index that reach it, with the mapping moved by the tile's
// place: its pixels are those of the whole picture.
#include "view/ItemIndex.h"
#include "view/Renderer.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;

namespace korvane {

class TiledPicture {
public:
    // A multiple of the hatch pattern's 8 pixels, so that hatched regions
    // line up from tile to tile.
    static constexpr int TileSize = 256;

    // A new drawing of width x height pixels. The tiles of the drawing
    // before are kept a while (with those of a few before it): drawn again
    // as it was (a redraw, back to the fit) it needs no painting. The list
    // must outlive the tiled picture.
    // The index is asked for when a part of the picture is first painted
    // apart (a picture seen whole at once needs none).
    using IndexSource = std::function<std::shared_ptr<const ItemIndex>()>;
    void show(const DisplayList &list, IndexSource index, const LayerLook &look, RegionFill fill,
              const PixelMapping &mapping, int width, int height);
    // Nothing shown; the drawing's tiles are kept as those of one before.
    void clear();
    bool empty() const { return list_ == nullptr; }
    QSize size() const { return {width_, height_}; }

    // Draws the part `rect` of the picture at its place, painting the tiles
    // it needs that are not kept yet on up to `threads` threads.
    void draw(QPainter &painter, const QRect &rect, int threads);
    // A part of the picture as one image, from the tiles.
    QImage part(const QRect &rect, int threads);
    // The whole picture painted in one pass, as the export of the picture
    // wants it (its size may be many tiles).
    QImage whole() const;

private:
    struct Kept {
        QImage image;
        std::uint64_t used = 0;
    };
    static std::uint64_t key(int column, int row)
    {
        return (std::uint64_t(std::uint32_t(column)) << 32) | std::uint32_t(row);
    }
    QRect tileRect(int column, int row) const;
    // A part of the picture (on tile borders) painted apart.
    QImage paintPart(const QRect &rect) const;
    // The tiles covering rect, painted where missing.
    std::vector<std::pair<QRect, const QImage *>> tilesFor(const QRect &rect, int threads);
    void forgetOldTiles(std::size_t keep);
    void forgetOldestDrawing();

    // What makes the pixels of a drawing; the list as it was then (a list
    // given up since paints nothing).
    struct Look {
        const DisplayList *list = nullptr;
        std::uint64_t generation = 0;
        std::size_t underlaySize = 0, mainSize = 0;
        LayerLook look;
        RegionFill fill = RegionFill::Solid;
        PixelMapping mapping;
        int width = 0, height = 0;
        bool operator==(const Look &) const = default;
    };
    struct Past {
        Look look;
        std::unordered_map<std::uint64_t, Kept> tiles;
    };

    const DisplayList *list_ = nullptr;
    IndexSource indexSource_;
    std::shared_ptr<const ItemIndex> index_;
    LayerLook look_;
    RegionFill fill_ = RegionFill::Solid;
    PixelMapping mapping_;
    int width_ = 0, height_ = 0;
    std::size_t underlaySize_ = 0, mainSize_ = 0;
    std::uint64_t generation_ = 0;
    std::unordered_map<std::uint64_t, Kept> tiles_;
    std::uint64_t clock_ = 0;
    std::vector<Past> past_;

    Look currentLook() const;
};

}  // namespace korvane
