#pragma once
// A spatial index of a display list, so that a pass over a small part of
// the picture costs what lies there rather than the whole list. The list is
// cut into units, each a run of items that a renderer may start on afresh
// once its pen is placed: a flash with its holes, a polygon from its first
// vertex to its close, or a single item. Each unit's box of stored
// millimetres (pen widths included) is entered into a grid; a part of the
// picture is painted from the units whose boxes meet it, in pass order.
#include "view/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

// Stored millimetres (y as the display list holds it).
struct StoredBox {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

class ItemIndex {
public:
    // Items are counted in pass order: the underlay's first, then the main
    // sequence's.
    static constexpr std::uint32_t NoItem = 0xFFFFFFFF;
    struct Unit {
        std::uint32_t first = 0, last = 0;
        // The last item before the unit that moved the pen (NoItem: none);
        // NoPenUse when the unit moves the pen before any stroke from it.
        std::uint32_t penBefore = NoItem;
    };
    static constexpr std::uint32_t NoPenUse = 0xFFFFFFFE;

    // Indexes the items the look paints, as the list holds them now.
    ItemIndex(const DisplayList &list, const LayerLook &look);

    // Whether the index was built for this look and the list still holds
    // what it held then (items appended since are not indexed).
    bool describes(const DisplayList &list, const LayerLook &look) const;
    // Whether the list holds more items than can be counted here: such a
    // list is painted whole.
    bool tooLarge() const { return tooLarge_; }

    const Unit &unit(std::uint32_t n) const { return units_[n]; }
    // The units whose boxes meet the box, in pass order.
    std::vector<std::uint32_t> unitsMeeting(const StoredBox &box) const;

private:
    struct Builder;
    void buildGrid(const std::vector<StoredBox> &boxes, const std::vector<std::uint8_t> &everywhere);
    bool cellRange(const StoredBox &box, int &x0, int &y0, int &x1, int &y1) const;

    std::size_t underlaySize_ = 0, mainSize_ = 0;
    std::uint64_t generation_ = 0;
    LayerLook look_;
    bool tooLarge_ = false;
    std::vector<Unit> units_;
    // Units painted wherever a part is (boxes too large or not finite).
    std::vector<std::uint32_t> everywhere_;
    StoredBox bounds_;
    int columns_ = 0, rows_ = 0;
    double cellWidth_ = 1, cellHeight_ = 1;
    // The units of cell c are cellUnits_[cellStart_[c] .. cellStart_[c + 1]).
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> cellUnits_;
};

// The stored box a pixel rectangle of the mapping shows, widened by a
// margin of pixels.
StoredBox storedBoxOf(const PixelMapping &mapping, const PixelRect &rect, int marginPixels);

}  // namespace korvane
