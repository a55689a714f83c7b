#include "tests/wincom/round_drawing.h"

namespace qv::wincom {
namespace {

std::string number(double value) {
    return toUtf8(fixed3(value));
}

std::string point(const Point& p) {
    std::string text = "(";
    text.append(number(p[0])).append(",").append(number(p[1])).append(",").append(number(p[2])).append(")");
    return text;
}

} // namespace

void buildRoundDrawing(host::memory::MemoryDrawing& drawing) {
    drawing.addPolyline({0, 0, 20, 0, 20, -15, 0, -15}, true);
    drawing.addLine({10, 0, 0}, {10, -15, 0});
    drawing.addLine({0, -5, 0}, {20, -5, 0});
    drawing.addLine({0, -10, 0}, {20, -10, 0});
    drawing.addText(u"品名", 0, {1, -4, 0}, {0, 0, 0});
    drawing.addText(u"数量", 1, {11, -4, 0}, {15, -2.5, 0});
    drawing.addText(u"ボルト", 0, {1, -9, 0}, {0, 0, 0});
    drawing.addText(u"12", 2, {16, -9, 0}, {19, -9, 0});
    drawing.addText(u"ﾅｯﾄ\U00020BB7", 0, {1, -14, 0}, {0, 0, 0});
    drawing.scriptPick(drawing.ids());
}

void editRoundGrid(StringGrid& grid) {
    grid.setCell(2, 2, u"15");
    grid.setCell(1, 2, u"");
    grid.setCell(2, 3, u"8 \U0001F529");
}

void buildParagraphRoundDrawing(host::memory::MemoryDrawing& drawing) {
    drawing.addPolyline({0, 0, 20, 0, 20, -15, 0, -15}, true);
    drawing.addLine({10, 0, 0}, {10, -15, 0});
    drawing.addLine({0, -5, 0}, {20, -5, 0});
    drawing.addLine({0, -10, 0}, {20, -10, 0});
    drawing.addText(u"品名", 0, {1, -4, 0}, {0, 0, 0});
    drawing.addMText(u"{\\fArial|b0|i0;数量}", 5, {15, -2.5, 0});
    drawing.addMText(u"Bolt\\PM10", 1, {1, -6, 0});
    drawing.addText(u"12", 2, {16, -9, 0}, {19, -9, 0});
    drawing.addMText(u"\\C1;\U00020BB7 4", 3, {19, -11, 0});
    drawing.scriptPick(drawing.ids());
}

void editParagraphRoundGrid(StringGrid& grid) {
    grid.setCell(1, 2, u"Bolt\nM12");
    grid.setCell(2, 3, u"");
    grid.setCell(1, 3, u"Nut\nM10");
}

std::string dumpDrawing(const host::memory::MemoryDrawing& drawing) {
    std::string dump;
    for (host::ObjectId id : drawing.ids()) {
        const host::memory::MemoryEntity& e = *drawing.find(id);
        dump.append(std::to_string(id)).append(" ").append(toUtf8(e.name));
        if (e.name == u"AcDbText")
            dump.append(" '")
                .append(toUtf8(e.text))
                .append("' ")
                .append(std::to_string(e.alignment))
                .append(" ")
                .append(point(e.insertion))
                .append(" ")
                .append(point(e.alignmentPoint));
        else if (e.name == u"AcDbMText")
            dump.append(" '")
                .append(toUtf8(e.text))
                .append("' ")
                .append(std::to_string(e.attachment))
                .append(" ")
                .append(point(e.insertion))
                .append(" ")
                .append(number(e.height))
                .append(" ")
                .append(number(e.width));
        else if (e.name == u"AcDbLine")
            dump.append(" ").append(point(e.start)).append(" ").append(point(e.end));
        else {
            for (double c : e.coordinates)
                dump.append(" ").append(number(c));
            dump.append(e.closed ? " closed" : " open");
        }
        dump.append("\n");
    }
    return dump;
}

} // namespace qv::wincom
