// The window at every zoom: a board loaded into the drawing area of
// WIDTHxHEIGHT (offscreen), fitted, then zoomed in step by step up to the
// zoom limit and scrolled a screen at each of a few steps; each command is
// timed through to the painted screen (wall time).
//   korvane_bench_window BOARD.gbr [1920x1080]
#include "BenchSupport.h"
#include "app/DrawingArea.h"
#include "view/ItemIndex.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace korvane;

namespace {

// Counts the warnings, so that the zoom limit ends the walk.
class CountingPrompter : public bench::QuietPrompter {
public:
    int warnings = 0;
    Answer show(MessageKind kind, const std::string &text, Buttons b) override
    {
        ++warnings;
        return QuietPrompter::show(kind, text, b);
    }
};

template <typename Command>
double timed(DrawingArea &area, Command &&command)
{
    const auto start = std::chrono::steady_clock::now();
    command();
    // What the screen would show: the visible part painted through.
    area.scrollArea()->viewport()->grab();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BOARD.gbr [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int width = 1920, height = 1080;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2)
        return 2;
    QApplication app(argc, argv);
    Document doc;
    bench::loadBoard(doc, argv[1]);
    {
        // What the first picture after a load spends on the spatial index.
        const auto start = std::chrono::steady_clock::now();
        const ItemIndex index(doc.displayList, LayerLook::from(doc.layers));
        std::printf("window index of %zu items: %.0f ms\n", doc.displayList.size(),
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    CountingPrompter prompter;
    DrawingArea area(doc, prompter);
    area.resize(width, height);
    area.show();
    area.setInitialSize();
    doc.hasData = 1;
    std::printf("window load fit: %.0f ms\n", timed(area, [&] { area.view().fitLoadedDrawing(""); }));
    std::printf("window fitted redraw: %.0f ms\n", timed(area, [&] { area.redraw(); }));
    QScrollBar *across = area.scrollArea()->horizontalScrollBar();
    QScrollBar *down = area.scrollArea()->verticalScrollBar();
    for (int step = 1; step < 100; ++step) {
        const int warnings = prompter.warnings;
        const double ms = timed(area, [&] { area.zoomIn(); });
        if (prompter.warnings != warnings)
            break;  // the zoom limit
        std::printf("window zoom step %d: %.0f ms (%dx%d)\n", step, ms, area.pictureWidth(), area.pictureHeight());
        if (step % 4 == 0) {
            const double right = timed(area, [&] { across->setValue(across->value() + across->pageStep()); });
            const double lower = timed(area, [&] { down->setValue(down->value() + down->pageStep()); });
            std::printf("window scroll at step %d: %.0f ms, %.0f ms\n", step, right, lower);
        }
    }
    std::printf("window back to fit: %.0f ms\n", timed(area, [&] { area.fitAll(); }));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("window peak RSS: %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
