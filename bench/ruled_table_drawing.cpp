/*
 * Streams a ruled table straight to a DXF file, entity by entity, so memory use does not grow with
 * the table. The top and left borders come first, then the cells row by row, giving 3 * rows *
 * columns + 2 entities in all.
 */
#include "ruled_table_drawing.h"

#include <cstdio>
#include <fstream>

namespace qv::bench {

void writeRuledTable(const std::string& path, long rows, long columns) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    long handle = 0x100;
    char buffer[256];
    const auto line = [&](double x1, double y1, double x2, double y2) {
        std::snprintf(buffer, sizeof buffer,
                      "  0\nLINE\n  5\n%lX\n  8\n0\n 10\n%.1f\n 20\n%.1f\n 11\n%.1f\n 21\n%.1f\n", handle++, x1, y1, x2,
                      y2);
        out << buffer;
    };
    line(0, 0, 10.0 * static_cast<double>(columns), 0);
    line(0, 0, 0, -5.0 * static_cast<double>(rows));
    // A cell's top and left rules come from its neighbours or the borders. Cell R1C2 spans x 20 to
    // 30 and y -5 to -10, with its text at (21, -9).
    for (long r = 0; r < rows; ++r) {
        const double top = -5.0 * static_cast<double>(r), bottom = top - 5.0;
        for (long c = 0; c < columns; ++c) {
            const double left = 10.0 * static_cast<double>(c), right = left + 10.0;
            line(left, bottom, right, bottom);
            line(right, top, right, bottom);
            std::snprintf(buffer, sizeof buffer,
                          "  0\nTEXT\n  5\n%lX\n  8\n0\n 10\n%.1f\n 20\n%.1f\n 40\n2.5\n  1\nR%ldC%ld\n", handle++,
                          left + 1.0, bottom + 1.0, r, c);
            out << buffer;
        }
    }
    out << "  0\nENDSEC\n  0\nEOF\n";
}

} // namespace qv::bench
