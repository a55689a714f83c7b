/*
 * Asks whether a host is running, and supplies the temporary selection set: the first set found
 * under its name, emptied before it is returned, or a newly added one.
 */
#include "host/host_link.h"

namespace qv::host {

bool IsHostRunning(AutomationServer& server) {
    return server.hasActiveObject(kHostProgId);
}

std::unique_ptr<SelectionSet> GetTempSelectionSet(Document& document) {
    auto sets = document.SelectionSets();
    const int count = sets->Count();
    for (int index = 0; index < count; ++index) {
        if (sets->Item(index)->Name() == kTempSelectionSetName) {
            sets->Item(index)->Clear();
            return sets->Item(index);
        }
    }
    return sets->Add(kTempSelectionSetName);
}

} // namespace qv::host
