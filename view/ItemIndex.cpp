#include "view/ItemIndex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace korvane {

namespace {

// Beyond this a coordinate is taken for damage: its unit is painted
// everywhere rather than entered into a grid it would stretch.
constexpr double FarMm = 1e7;

std::int32_t mainTwin(std::int32_t kind) { return kind >= 41 && kind <= 49 ? kind - UnderlayOffset : kind; }

// Cells a unit may cover before it is painted everywhere instead.
constexpr double LargeUnitShare = 0.25;

// The median of the units' larger sides.
double usualExtent(const std::vector<StoredBox> &boxes, const std::vector<std::uint8_t> &everywhere)
{
    std::vector<double> sides;
    sides.reserve(boxes.size());
    for (std::size_t n = 0; n < boxes.size(); ++n)
        if (everywhere[n] == 0 && boxes[n].minX <= boxes[n].maxX)
            sides.push_back(std::max(boxes[n].maxX - boxes[n].minX, boxes[n].maxY - boxes[n].minY));
    if (sides.empty())
        return 0;
    auto middle = sides.begin() + std::ptrdiff_t(sides.size() / 2);
    std::nth_element(sides.begin(), middle, sides.end());
    return *middle;
}

}  // namespace

// One walk over both sequences in pass order.
struct ItemIndex::Builder {
    static constexpr std::size_t NoUnit = ~std::size_t(0);
    const LayerLook &look;
    std::vector<Unit> &units;
    std::vector<StoredBox> boxes;
    std::vector<std::uint8_t> everywhere;
    bool polygonOpen = false;
    // Per layer, the unit of the flash whose holes may still follow: a
    // layer's image gathers them even across other layers' items, so their
    // boxes widen the flash's unit too.
    std::array<std::size_t, LayerCount + 1> openFlash;
    std::uint32_t lastPen = NoItem;
    double penX = 0, penY = 0;
    // Moves and strokes in a row at the end of the open unit.
    int strokes = 0;
    bool penDecided = true;
    static constexpr int ChainLength = 16;

    Builder(const LayerLook &l, std::vector<Unit> &u) : look(l), units(u) { openFlash.fill(NoUnit); }

    void take(std::size_t n, double x, double y, double half)
    {
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(half) || std::abs(x) > FarMm ||
            std::abs(y) > FarMm || half > FarMm) {
            everywhere[n] = 1;
            return;
        }
        StoredBox &b = boxes[n];
        b.minX = std::min(b.minX, x - half);
        b.minY = std::min(b.minY, y - half);
        b.maxX = std::max(b.maxX, x + half);
        b.maxY = std::max(b.maxY, y + half);
    }

    void startUnit(std::uint32_t at)
    {
        if (!units.empty() && !penDecided)
            units.back().penBefore = NoPenUse;
        units.push_back({at, at + 1, lastPen});
        // Empty until a point is taken: min above max.
        constexpr double Inf = std::numeric_limits<double>::infinity();
        boxes.push_back({Inf, Inf, -Inf, -Inf});
        everywhere.push_back(0);
    }

    void item(const DisplayItem &it, std::uint32_t at)
    {
        if (!paintedBy(it, look)) {
            if (!units.empty())
                units.back().last = at + 1;
            return;
        }
        const std::int32_t kind = mainTwin(it.kind);
        const auto layer = static_cast<std::size_t>(it.layer);
        const bool auxiliary = it.role == RoleAuxiliary;
        // A stroke goes on from the move or the few strokes before it, so
        // that a trace is one unit that places its own pen.
        // A flash's first item starts a unit of its own (the renderer
        // starts the flash afresh there), unless a polygon is open.
        const bool startsFlash = it.role == RoleFlash && kind != 19 && it.colourLayer != 0;
        const bool chained = startsFromPen(kind) && !startsFlash && strokes > 0 && strokes < ChainLength;
        const bool continues = !units.empty() && units.back().last == at &&
                               (polygonOpen || chained || (auxiliary && openFlash[layer] == units.size() - 1));
        if (continues) {
            units.back().last = at + 1;
        } else {
            startUnit(at);
            penDecided = false;
        }
        // Whether the unit strokes from the pen before it moves it.
        if (!penDecided && (startsFromPen(kind) || movesPen(kind))) {
            penDecided = true;
            if (!startsFromPen(kind))
                units.back().penBefore = NoPenUse;
        }
        strokes = movesPen(kind) ? (continues ? strokes + 1 : 1) : 0;
        // A polygon paints where its vertices are; its close holds no point.
        if ((paintsPixels(kind) && kind != 19) || kind == 18) {
            takeGeometry(units.size() - 1, it, kind);
            if (auxiliary && openFlash[layer] != NoUnit && openFlash[layer] != units.size() - 1)
                takeGeometry(openFlash[layer], it, kind);
        }
        if (movesPen(kind)) {
            lastPen = at;
            penX = it.x1;
            penY = it.y1;
        }
        if (kind == 18)
            polygonOpen = true;
        else if (kind == 19)
            polygonOpen = false;
        if (startsFlash)
            openFlash[layer] = units.size() - 1;
        else if (!auxiliary)
            openFlash[layer] = NoUnit;
    }

    void takeGeometry(std::size_t n, const DisplayItem &it, std::int32_t kind)
    {
        // A flood fill reads what lies around it: it is never cut to a part.
        if (kind == 17)
            everywhere[n] = 1;
        const double half = std::abs(it.width) / 2;
        take(n, it.x1, it.y1, half);
        if (hasBoxCorners(kind))
            take(n, it.x2, it.y2, half);
        if (startsFromPen(kind)) {
            // The pen's first place is a pixel of the picture, not a point
            // of the board.
            if (lastPen == NoItem)
                everywhere[n] = 1;
            else
                take(n, penX, penY, half);
        }
    }
};

ItemIndex::ItemIndex(const DisplayList &list, const LayerLook &look)
    : underlaySize_(list.underlay().size()), mainSize_(list.main().size()), generation_(list.generation()), look_(look)
{
    if (underlaySize_ + mainSize_ >= NoItem) {
        tooLarge_ = true;
        return;
    }
    Builder b(look, units_);
    // About one unit for every two items.
    const std::size_t expected = list.size() / 2 + 1;
    units_.reserve(expected);
    b.boxes.reserve(expected);
    b.everywhere.reserve(expected);
    std::uint32_t at = 0;
    for (const ItemSequence *items : {&list.underlay(), &list.main()})
        for (const DisplayItem &item : *items)
            b.item(item, at++);
    if (!units_.empty() && !b.penDecided)
        units_.back().penBefore = NoPenUse;
    buildGrid(b.boxes, b.everywhere);
}

bool ItemIndex::describes(const DisplayList &list, const LayerLook &look) const
{
    return list.generation() == generation_ && list.underlay().size() == underlaySize_ &&
           list.main().size() == mainSize_ && look == look_;
}

void ItemIndex::buildGrid(const std::vector<StoredBox> &boxes, const std::vector<std::uint8_t> &everywhere)
{
    bool any = false;
    std::size_t placed = 0;
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        const StoredBox &b = boxes[n];
        if (everywhere[n] != 0 || b.minX > b.maxX)
            continue;
        if (!any)
            bounds_ = b;
        any = true;
        ++placed;
        bounds_.minX = std::min(bounds_.minX, b.minX);
        bounds_.minY = std::min(bounds_.minY, b.minY);
        bounds_.maxX = std::max(bounds_.maxX, b.maxX);
        bounds_.maxY = std::max(bounds_.maxY, b.maxY);
    }
    for (std::size_t n = 0; n < boxes.size(); ++n)
        if (everywhere[n] != 0)
            everywhere_.push_back(static_cast<std::uint32_t>(n));
    if (!any)
        return;
    // Square cells of about two units each, but no smaller than the usual
    // unit, which would otherwise be entered into many cells.
    const double w = std::max(bounds_.maxX - bounds_.minX, 1e-6), h = std::max(bounds_.maxY - bounds_.minY, 1e-6);
    const double cells = std::clamp(double(placed) / 2, 1.0, 1024.0 * 1024.0);
    const double side = std::max(std::sqrt(w * h / cells), usualExtent(boxes, everywhere));
    columns_ = std::clamp(static_cast<int>(std::ceil(w / side)), 1, 2048);
    rows_ = std::clamp(static_cast<int>(std::ceil(h / side)), 1, 2048);
    cellWidth_ = w / columns_;
    cellHeight_ = h / rows_;
    const double largest = LargeUnitShare * columns_ * rows_;

    std::vector<std::uint32_t> count(std::size_t(columns_) * std::size_t(rows_) + 1, 0);
    auto eachCell = [&](const StoredBox &b, auto &&visit) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        cellRange(b, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                visit(std::size_t(y) * std::size_t(columns_) + std::size_t(x));
    };
    std::vector<bool> large(boxes.size(), false);
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        const StoredBox &b = boxes[n];
        if (everywhere[n] != 0 || b.minX > b.maxX)
            continue;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        cellRange(b, x0, y0, x1, y1);
        if (double(x1 - x0 + 1) * double(y1 - y0 + 1) > largest && columns_ * rows_ > 4) {
            large[n] = true;
            everywhere_.push_back(static_cast<std::uint32_t>(n));
            continue;
        }
        eachCell(b, [&](std::size_t c) { ++count[c + 1]; });
    }
    std::sort(everywhere_.begin(), everywhere_.end());
    for (std::size_t c = 1; c < count.size(); ++c)
        count[c] += count[c - 1];
    cellStart_ = count;
    cellUnits_.resize(count.back());
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        const StoredBox &b = boxes[n];
        if (everywhere[n] != 0 || large[n] || b.minX > b.maxX)
            continue;
        eachCell(b, [&](std::size_t c) { cellUnits_[count[c]++] = static_cast<std::uint32_t>(n); });
    }
}

// The cells the box meets, cut to the grid; false when it meets none.
bool ItemIndex::cellRange(const StoredBox &box, int &x0, int &y0, int &x1, int &y1) const
{
    if (columns_ == 0 || box.maxX < bounds_.minX || box.minX > bounds_.maxX || box.maxY < bounds_.minY ||
        box.minY > bounds_.maxY)
        return false;
    // Cut to the grid before the conversion: a box may reach infinity.
    auto cell = [](double v, double from, double size, int count) {
        const double at = std::floor((v - from) / size);
        if (std::isnan(at))
            return 0;
        return static_cast<int>(std::clamp(at, 0.0, double(count - 1)));
    };
    x0 = cell(box.minX, bounds_.minX, cellWidth_, columns_);
    x1 = cell(box.maxX, bounds_.minX, cellWidth_, columns_);
    y0 = cell(box.minY, bounds_.minY, cellHeight_, rows_);
    y1 = cell(box.maxY, bounds_.minY, cellHeight_, rows_);
    return true;
}

std::vector<std::uint32_t> ItemIndex::unitsMeeting(const StoredBox &box) const
{
    std::vector<std::uint32_t> found = everywhere_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!cellRange(box, x0, y0, x1, y1))
        return found;
    std::size_t total = 0;
    for (int y = y0; y <= y1; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(columns_);
        total += cellStart_[row + std::size_t(x1) + 1] - cellStart_[row + std::size_t(x0)];
    }
    if (total > units_.size() / 64) {
        // Most of the list: a mark per unit costs less than sorting.
        std::vector<std::uint8_t> marked(units_.size(), 0);
        for (std::uint32_t n : found)
            marked[n] = 1;
        for (int y = y0; y <= y1; ++y) {
            const std::size_t row = std::size_t(y) * std::size_t(columns_);
            for (std::uint32_t k = cellStart_[row + std::size_t(x0)]; k < cellStart_[row + std::size_t(x1) + 1]; ++k)
                marked[cellUnits_[k]] = 1;
        }
        found.clear();
        for (std::size_t n = 0; n < marked.size(); ++n)
            if (marked[n] != 0)
                found.push_back(static_cast<std::uint32_t>(n));
        return found;
    }
    found.reserve(found.size() + total);
    for (int y = y0; y <= y1; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(columns_);
        found.insert(found.end(), cellUnits_.begin() + cellStart_[row + std::size_t(x0)],
                     cellUnits_.begin() + cellStart_[row + std::size_t(x1) + 1]);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

StoredBox storedBoxOf(const PixelMapping &mapping, const PixelRect &rect, int marginPixels)
{
    constexpr double Huge = std::numeric_limits<double>::max();
    if (!(mapping.scale != 0) || !std::isfinite(mapping.scale) || !(mapping.mmPerPixelX != 0) ||
        !(mapping.mmPerPixelY != 0))
        return {-Huge, -Huge, Huge, Huge};
    // column = (x * scale + shiftX) / mmPerPixelX - offsetX, turned round.
    auto storedX = [&](double column) {
        return ((column + mapping.offsetX) * mapping.mmPerPixelX - mapping.shiftX) / mapping.scale;
    };
    auto storedY = [&](double row) {
        return ((row + mapping.offsetY) * mapping.mmPerPixelY - mapping.shiftY) / mapping.scale;
    };
    const double m = marginPixels;
    const double xa = storedX(rect.left - m), xb = storedX(rect.right + m);
    const double ya = storedY(rect.top - m), yb = storedY(rect.bottom + m);
    if (std::isnan(xa) || std::isnan(xb) || std::isnan(ya) || std::isnan(yb))
        return {-Huge, -Huge, Huge, Huge};
    return {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
}

}  // namespace korvane
