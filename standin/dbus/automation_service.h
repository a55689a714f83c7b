#pragma once
// Serves a host's automation object model, and the windows it reports, on a D-Bus connection under the bus
// name of the host's ProgID. Any implementation of the object model can be served.
#include "host/automation.h"
#include "standin/dbus/host_references.h"
#include "standin/dbus/method_table.h"
#include "standin/dbus/reported_window.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace qv::standin::dbus {

class AutomationService : public QObject {
    Q_OBJECT
public:
    explicit AutomationService(host::Application& application, QObject* parent = nullptr);
    ~AutomationService() override;

    // Registers the objects and takes the bus name; false, with the reason in error, when either fails (the
    // name already has an owner: another host runs).
    bool start(const QDBusConnection& connection, QString* error);

    // Serves a further method beside the object model, such as a host's own controls; call it before start.
    void addMethod(const host::dbus::Method& method, MethodTable::Handler handler) {
        methods_.add(method, std::move(handler));
    }
    // Leaves a method of the object model unserved, as a host that predates it; call it before start.
    void withdrawMethod(const host::dbus::Method& method) { methods_.remove(method); }

    void setWindows(const QList<ReportedWindow>& windows) { windows_ = windows; }
    const QList<ReportedWindow>& windows() const { return windows_; }

    bool pickInProgress() const { return pick_ != PickState::None; }
    quint64 callsTaken() const { return methods_.callsTaken(); }
    void setReplyDelay(std::chrono::milliseconds delay) { methods_.setReplyDelay(delay); }

signals:
    // A command string delivered to one of the reported windows.
    void commandDelivered(const QString& command);
    // The cancel command arrived while a pick runs: the host should end the pick as cancelled.
    void pickCancelRequested();
    void foregroundRequested(quint64 window);
    void openIconRequested(quint64 window);

private:
    void addObjectModel();
    void addSelectionSetMethods();
    void addEntityMethods();
    void addMTextMethods();
    void addBlockMethods();
    void addTableMethods();
    void addWindowMethods();
    struct QueuedPick {
        std::shared_ptr<host::SelectionSet> set;
        QDBusMessage call;
        std::vector<std::int16_t> filterTypes;
        std::vector<UString> filterData;
    };
    void startPick(const QDBusMessage& call);
    void runQueuedPick();
    QDBusMessage pickReply(const QueuedPick& pick);
    void deliverCopyData(const QDBusMessage& call);
    void cancelPick();
    ReportedWindow* window(quint64 handle);

    HostReferences references_;
    MethodTable methods_;
    QList<ReportedWindow> windows_;
    // A pick is queued from its call until the event loop starts it, then runs until the host returns from it.
    enum class PickState { None, Queued, CancelledWhileQueued, Running };
    PickState pick_ = PickState::None;
    std::optional<QueuedPick> queuedPick_;
    // A timer rather than a posted call: a host that waits for the user in an event loop of its own started from
    // a posted event would not get the bus's later messages, which are posted events too, until the pick ends.
    QTimer pickStarter_;
    std::optional<QDBusConnection> connection_;
    QString busName_;
};

} // namespace qv::standin::dbus
