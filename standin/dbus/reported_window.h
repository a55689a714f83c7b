#pragma once
#include <QString>

namespace qv::standin::dbus {

// A top-level window of the host as the service reports it to the tool.
struct ReportedWindow {
    quint64 handle = 0;
    QString title;
    QString className;
    bool iconic = false;
};

} // namespace qv::standin::dbus
