/*
 * Fills the fixture's in-memory drawing with a 20 x 10 table split at x = 10 and y = 5. The cell
 * from (10, 0) to (20, 5) gets no text.
 */
#include "tests/gui/gui_fixture.h"

namespace qv::testing {

void GuiFixture::drawSmallTable() {
    drawing.addPolyline({0, 0, 20, 0, 20, 10, 0, 10}, true);
    drawing.addLine({10, 0, 0}, {10, 10, 0});
    drawing.addLine({0, 5, 0}, {20, 5, 0});
    drawing.addText(u"表題", 0, {2, 7, 0}, {0, 0, 0});
    drawing.addText(u"B", 0, {12, 7, 0}, {0, 0, 0});
    drawing.addText(u"C", 0, {2, 2, 0}, {0, 0, 0});
}

} // namespace qv::testing
