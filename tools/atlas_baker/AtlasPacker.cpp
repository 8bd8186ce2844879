#include "tools/atlas_baker/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace tools {
namespace {

// Skyline packing: the top edge of what is placed so far is a list of segments; each
// rectangle goes where its top would be lowest (leftmost on ties).
struct Segment {
    int x, y, width;
};

bool packSkyline(const std::vector<PackedRect>& sizes, int width, int height,
                 std::vector<PackedRect>& out) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first; ties broken by width, then by the given order, so the layout is stable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });
    out.assign(sizes.size(), PackedRect{});
    std::vector<Segment> skyline{{0, 0, width}};
    for (size_t i : order) {
        int cellW = sizes[i].width + 2 * kFrameBorder;
        int cellH = sizes[i].height + 2 * kFrameBorder;
        int bestY = height + 1, bestX = 0;
        size_t bestIndex = skyline.size();
        for (size_t s = 0; s < skyline.size(); ++s) {
            int x = skyline[s].x;
            if (x + cellW > width) break;
            // The cell rests on the highest segment it spans.
            int y = 0, covered = 0;
            for (size_t t = s; t < skyline.size() && covered < cellW; ++t) {
                y = std::max(y, skyline[t].y);
                covered = skyline[t].x + skyline[t].width - x;
            }
            if (y + cellH <= height && y < bestY) {
                bestY = y;
                bestX = x;
                bestIndex = s;
            }
        }
        if (bestIndex == skyline.size()) return false;
        out[i] = {bestX + kFrameBorder, bestY + kFrameBorder, sizes[i].width, sizes[i].height};
        // Replace the spanned segments by the cell's top and what remains of the last one.
        int right = bestX + cellW;
        std::vector<Segment> next(skyline.begin(), skyline.begin() + static_cast<long>(bestIndex));
        next.push_back({bestX, bestY + cellH, cellW});
        for (size_t t = bestIndex; t < skyline.size(); ++t) {
            int end = skyline[t].x + skyline[t].width;
            if (end <= right) continue;
            int start = std::max(skyline[t].x, right);
            next.push_back({start, skyline[t].y, end - start});
        }
        // Merge neighbours of equal height so the list stays short.
        skyline.clear();
        for (const Segment& seg : next) {
            if (!skyline.empty() && skyline.back().y == seg.y)
                skyline.back().width += seg.width;
            else
                skyline.push_back(seg);
        }
    }
    return true;
}

}  // namespace

bool packAtlas(const std::vector<PackedRect>& sizes, AtlasLayout& layout) {
    const int candidates[][2] = {{512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};
    for (const auto& size : candidates) {
        if (packSkyline(sizes, size[0], size[1], layout.rects)) {
            layout.width = size[0];
            layout.height = size[1];
            return true;
        }
    }
    return false;
}

}  // namespace tools
