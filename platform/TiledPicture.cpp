#include "platform/TiledPicture.h"

#include "platform/PiecePainting.h"
#include "platform/RasterSurface.h"
#include "view/LayerPainting.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace korvane {

namespace {

// Tiles kept beyond those of the latest exposure: about 20 MB of 16-bit
// pixels, several screens to scroll back over.
constexpr std::size_t KeptTiles = 160;
// Drawings shown before whose tiles are kept, and how many of each: about
// a screen each.
constexpr std::size_t PastDrawings = 3;
constexpr std::size_t PastTiles = 48;

// Pixels around a tile within which an item may still paint into it: the
// rounding of its points and of its pen width, and one-pixel outlines.
constexpr int TileMargin = 4;

}  // namespace

TiledPicture::Look TiledPicture::currentLook() const
{
    return {list_, generation_, underlaySize_, mainSize_, look_, fill_, mapping_, width_, height_};
}

void TiledPicture::show(const DisplayList &list, IndexSource index, const LayerLook &look, RegionFill fill,
                        const PixelMapping &mapping, int width, int height)
{
    clear();
    list_ = &list;
    indexSource_ = std::move(index);
    look_ = look;
    fill_ = fill;
    mapping_ = mapping;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    underlaySize_ = list.underlay().size();
    mainSize_ = list.main().size();
    generation_ = list.generation();
    const Look now = currentLook();
    for (auto it = past_.begin(); it != past_.end(); ++it)
        if (it->look == now) {
            tiles_ = std::move(it->tiles);
            past_.erase(it);
            break;
        }
}

void TiledPicture::clear()
{
    if (list_ != nullptr && !tiles_.empty()) {
        // The newest first; the tiles used last of each.
        forgetOldTiles(PastTiles);
        past_.insert(past_.begin(), Past{currentLook(), std::move(tiles_)});
        if (past_.size() > PastDrawings)
            forgetOldestDrawing();
    }
    list_ = nullptr;
    indexSource_ = nullptr;
    index_.reset();
    tiles_.clear();
    width_ = height_ = 0;
}

QRect TiledPicture::tileRect(int column, int row) const
{
    const int x = column * TileSize, y = row * TileSize;
    return {x, y, std::min(TileSize, width_ - x), std::min(TileSize, height_ - y)};
}

QImage TiledPicture::paintPart(const QRect &r) const
{
    RasterSurface raster(r.width(), r.height());
    if (raster.isNull())
        throw std::bad_alloc();
    raster.setPictureOrigin({r.x(), r.y()});
    PixelMapping m = mapping_;
    m.offsetX += r.x();
    m.offsetY += r.y();
    m.originX = -r.x();
    m.originY = -r.y();
    const PixelRect seen{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
    const std::vector<std::uint32_t> units = index_->unitsMeeting(storedBoxOf(mapping_, seen, TileMargin));
    paintUnits(raster, *list_, look_, fill_, m, *index_, units);
    return raster.takeImage();
}

std::vector<std::pair<QRect, const QImage *>> TiledPicture::tilesFor(const QRect &rect, int threads)
{
    std::vector<std::pair<QRect, const QImage *>> found;
    const QRect wanted = rect.intersected(QRect(0, 0, width_, height_));
    if (empty() || wanted.isEmpty() || list_->generation() != generation_)
        return found;
    ++clock_;
    std::vector<std::pair<int, int>> missing;
    const int c0 = wanted.left() / TileSize, c1 = wanted.right() / TileSize;
    const int r0 = wanted.top() / TileSize, r1 = wanted.bottom() / TileSize;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (tiles_.find(key(c, r)) == tiles_.end())
                missing.emplace_back(c, r);
    // Every tile of the picture at once (a fitted picture): painted whole,
    // in pieces of the list on threads, as a batch picture is.
    if (missing.size() == std::size_t(c1 + 1) * std::size_t(r1 + 1) && c0 == 0 && r0 == 0 &&
        (c1 + 1) * TileSize >= width_ && (r1 + 1) * TileSize >= height_) {
        RasterSurface raster(width_, height_);
        if (raster.isNull())
            throw std::bad_alloc();
        paintInPieces(raster, *list_, look_, fill_, mapping_, threads);
        const QImage whole = raster.takeImage();
        for (const auto &[c, r] : missing)
            tiles_[key(c, r)] = {whole.copy(tileRect(c, r)), clock_};
        missing.clear();
    }
    if (!missing.empty() && !index_)
        index_ = indexSource_();
    // The missing tiles in row order, cut into one band per thread: each
    // band is painted in one pass over the units that reach it (a unit on
    // a border between tiles is painted once), then cut into its tiles.
    const std::size_t bands = std::min<std::size_t>(std::size_t(std::max(threads, 1)), missing.size());
    std::vector<QRect> bandRects(bands);
    for (std::size_t k = 0; k < missing.size(); ++k) {
        QRect &band = bandRects[k * bands / missing.size()];
        band = band.united(tileRect(missing[k].first, missing[k].second));
    }
    std::vector<QImage> painted(bands);
    std::vector<std::exception_ptr> failures(bands);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < bands;) {
            try {
                painted[k] = paintPart(bandRects[k]);
            } catch (...) {
                failures[k] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t k = 1; k < bands; ++k) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error &) {
            break;  // no thread to be had: this one paints them all
        }
    }
    work();
    for (std::thread &t : workers)
        t.join();
    for (const std::exception_ptr &e : failures)
        if (e)
            std::rethrow_exception(e);
    for (std::size_t k = 0; k < missing.size(); ++k) {
        const std::size_t band = k * bands / missing.size();
        const QRect tile = tileRect(missing[k].first, missing[k].second);
        tiles_[key(missing[k].first, missing[k].second)] = {
            painted[band].copy(tile.translated(-bandRects[band].topLeft())), clock_};
    }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            Kept &kept = tiles_[key(c, r)];
            kept.used = clock_;
            found.emplace_back(tileRect(c, r), &kept.image);
        }
    forgetOldTiles(std::max(KeptTiles, found.size()));
    return found;
}

// The drawing shown longest ago goes, unless it is the smallest (the fit,
// which the view comes back to most often): then the one after it.
void TiledPicture::forgetOldestDrawing()
{
    auto area = [](const Past &p) { return std::int64_t(p.look.width) * p.look.height; };
    auto smallest =
        std::min_element(past_.begin(), past_.end(), [&](const Past &a, const Past &b) { return area(a) < area(b); });
    auto oldest = std::prev(past_.end());
    past_.erase(oldest == smallest && past_.size() > 1 ? std::prev(oldest) : oldest);
}

// The tiles used longest ago go first.
void TiledPicture::forgetOldTiles(std::size_t keep)
{
    if (tiles_.size() <= keep)
        return;
    std::vector<std::uint64_t> ages;
    ages.reserve(tiles_.size());
    for (const auto &[k, kept] : tiles_)
        ages.push_back(kept.used);
    std::nth_element(ages.begin(), ages.begin() + std::ptrdiff_t(tiles_.size() - keep), ages.end());
    const std::uint64_t oldest = ages[tiles_.size() - keep];
    for (auto it = tiles_.begin(); it != tiles_.end();)
        it = it->second.used < oldest ? tiles_.erase(it) : std::next(it);
}

void TiledPicture::draw(QPainter &painter, const QRect &rect, int threads)
{
    for (const auto &[at, image] : tilesFor(rect, threads)) {
        const QRect part = at.intersected(rect);
        painter.drawImage(part.topLeft(), *image, part.translated(-at.topLeft()));
    }
}

QImage TiledPicture::part(const QRect &rect, int threads)
{
    QImage out(rect.size(), QImage::Format_RGB16);
    if (out.isNull())
        return out;
    out.fill(Qt::white);
    QPainter p(&out);
    p.translate(-rect.topLeft());
    draw(p, rect, threads);
    return out;
}

QImage TiledPicture::whole() const
{
    if (empty())
        return {};
    RasterSurface raster(width_, height_);
    if (raster.isNull())
        return {};
    paintLayers(raster, *list_, look_, fill_, mapping_);
    return raster.takeImage();
}

}  // namespace korvane
