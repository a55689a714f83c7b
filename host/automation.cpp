#include "host/automation.h"

#include "host/host_error.h"

namespace qv::host {

Text& asText(Entity& entity) {
    Text* text = entity.queryText();
    if (!text)
        throw HostError(u"The object is not a text.");
    return *text;
}

} // namespace qv::host
