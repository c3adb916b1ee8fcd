/*
 * Finds solid blocks of one colour by flood filling. SolidAreas scans the picture row by row,
 * grows an area from each unseen pixel that matches, and keeps its bounding box when it is large
 * and full enough. The kept boxes then pass through RowsOf, which groups them by their vertical
 * centres, and the rows are joined into one list in reading order.
 */
#include "SolidAreas.h"

#include <algorithm>
#include <vector>

std::vector<QRect> SolidAreas(const QImage& picture, unsigned colour, int minWidth, int minHeight) {
    const int width = picture.width();
    const int height = picture.height();
    std::vector<char> seen(static_cast<std::size_t>(width) * height, 0);
    // The mask drops the alpha byte, so 0xFF3366CC in the picture equals a colour given as
    // 0x3366CC.
    auto matches = [&](int x, int y) { return (picture.pixel(x, y) & 0xFFFFFFu) == colour; };
    std::vector<QRect> areas;
    std::vector<QPoint> pending;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            if (seen[at] || !matches(x, y)) continue;
            seen[at] = 1;
            pending.assign(1, QPoint(x, y));
            int left = x, right = x, top = y, bottom = y;
            long filled = 0;
            while (!pending.empty()) {
                const QPoint p = pending.back();
                pending.pop_back();
                ++filled;
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
                const QPoint next[] = {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
                for (const QPoint& n : next) {
                    if (n.x() < 0 || n.y() < 0 || n.x() >= width || n.y() >= height) continue;
                    const std::size_t index = static_cast<std::size_t>(n.y()) * width + n.x();
                    if (seen[index] || !matches(n.x(), n.y())) continue;
                    // Marked when queued, not when taken out, so a pixel with several matching
                    // neighbours is queued and counted once.
                    seen[index] = 1;
                    pending.push_back(n);
                }
            }
            const QRect box(QPoint(left, top), QPoint(right, bottom));
            // A frame one pixel thick around a 40 x 20 box fills 116 of 800 pixels; 232 is below
            // 800, so it is dropped.
            if (box.width() >= minWidth && box.height() >= minHeight && filled * 2 >= long(box.width()) * box.height())
                areas.push_back(box);
        }
    }
    std::vector<QRect> ordered;
    for (const std::vector<QRect>& row : RowsOf(areas)) ordered.insert(ordered.end(), row.begin(), row.end());
    return ordered;
}

std::vector<std::vector<QRect>> RowsOf(const std::vector<QRect>& boxes) {
    std::vector<QRect> sorted = boxes;
    std::sort(sorted.begin(), sorted.end(),
              [](const QRect& a, const QRect& b) { return a.center().y() < b.center().y(); });
    std::vector<std::vector<QRect>> rows;
    for (const QRect& box : sorted) {
        // Sorted by centre, a row's first box is its highest, and each later box is compared with
        // that one, so a row cannot drift downwards. With a first centre at 100 and height 40, a
        // centre at 120 joins and 121 opens a new row.
        if (!rows.empty() &&
            std::abs(rows.back().front().center().y() - box.center().y()) <= rows.back().front().height() / 2) {
            rows.back().push_back(box);
        } else {
            rows.push_back({box});
        }
    }
    for (auto& row : rows)
        std::sort(row.begin(), row.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
    return rows;
}
