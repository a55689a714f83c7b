// Feeds arbitrary bytes to the DXF reader: it must refuse or read them, never crash, hang or run out of memory;
// what it reads must write back unchanged, and an edited copy of it must read back with the edit.
#include "standin/automation/entity_object.h"
#include "standin/dxf/dxf_error.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace qv::standin;

void editAndReread(Drawing& drawing) {
    for (const Entity& entity : drawing.entities()) {
        if (!entity.live() || entity.kind != ShapeKind::Text)
            continue;
        EntityObject original(drawing, entity.id);
        const auto copy = original.Copy();
        qv::host::asText(*copy).setTextString(u"^x\n表€");
        qv::host::asText(*copy).setInsertionPoint({1.5, -2.25, 0});
        const qv::host::ObjectId id = copy->ObjectID();
        const Drawing reread = readDxf(writeDxf(drawing), "edited.dxf");
        const Entity* written = reread.find(id);
        if (drawing.find(id)->hasHandle && (!written || reread.text(*written).value != u"^x\n表€"))
            std::abort();
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Drawing drawing = readDxf(std::string(reinterpret_cast<const char*>(data), size), "fuzz.dxf");
        if (writeDxf(drawing) != drawing.source.bytes)
            std::abort();
        editAndReread(drawing);
    } catch (const DxfError&) {
    }
    return 0;
}
