/*
 * Puts the method table on a D-Bus connection under the host's bus name and carries out the one
 * call that cannot be answered at once, the pick. A pick goes from startPick through a zero timer
 * to runQueuedPick, which sends the reply itself; pick_ records how far it has come and decides
 * what cancelPick does. The handlers are added in the constructor, since start registers just the
 * paths the table holds by then.
 */
#include "standin/dbus/automation_service.h"

#include "host/dbus/automation_protocol.h"
#include "host/host_error.h"
#include "host/host_link.h"
#include "standin/dbus/call_arguments.h"

#include <QDBusConnectionInterface>

namespace qv::standin::dbus {

using namespace host::dbus;

AutomationService::AutomationService(host::Application& application, QObject* parent)
    : QObject(parent), references_(application) {
    addObjectModel();
    addSelectionSetMethods();
    addEntityMethods();
    addWindowMethods();
    pickStarter_.setSingleShot(true);
    pickStarter_.setInterval(0);
    connect(&pickStarter_, &QTimer::timeout, this, &AutomationService::runQueuedPick);
}

// Without a connection nothing was registered. busName_ is set only once the name is owned, so a
// service that lost the name to another host does not try to release it.
AutomationService::~AutomationService() {
    if (!connection_)
        return;
    if (!busName_.isEmpty())
        connection_->unregisterService(busName_);
    for (const QString& path : methods_.paths())
        connection_->unregisterObject(path);
}

bool AutomationService::start(const QDBusConnection& connection, QString* error) {
    if (!connection.isConnected()) {
        *error = connection.lastError().message();
        return false;
    }
    // Stored before the first registration so that the destructor can also undo a start that
    // stopped halfway.
    connection_ = connection;
    // The objects come before the name: a client that waits for the name to appear finds them
    // already served.
    for (const QString& path : methods_.paths()) {
        if (!connection_->registerVirtualObject(path, &methods_)) {
            *error = QStringLiteral("The object path %1 is in use.").arg(path);
            return false;
        }
    }
    const QString name = busNameForProgId(host::kHostProgId);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> registered =
        connection_->interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                  QDBusConnectionInterface::DontAllowReplacement);
    if (!registered.isValid()) {
        *error = registered.error().message();
        return false;
    }
    // A valid reply only means that the bus answered; whether the name was granted is in its
    // value.
    if (registered.value() != QDBusConnectionInterface::ServiceRegistered) {
        *error = QStringLiteral("The bus name %1 has another owner.").arg(name);
        return false;
    }
    busName_ = name;
    return true;
}

void AutomationService::startPick(const QDBusMessage& call) {
    // One pick at a time, as one user has one pointer.
    if (pickInProgress())
        throw host::HostError(u"Another tool holds the host's selection: it is picking in the host now. End that pick "
                              u"(Enter, or Escape to cancel it) and try again.");
    // The set and the filters are read before any state changes, so an exception here leaves no
    // pick in progress.
    QueuedPick pick{references_.selectionSet(argument(call, 0).toString()), call, {}, {}};
    for (qint16 type : listArgument<QList<qint16>>(call, 1))
        pick.filterTypes.push_back(type);
    for (const QString& item : listArgument<QStringList>(call, 2))
        pick.filterData.push_back(toUString(item));
    queuedPick_ = std::move(pick);
    pick_ = PickState::Queued;
    // The pick lasts as long as the user takes. It runs from the event loop rather than inside the message
    // handler, so that the host's own waiting for the user keeps serving the bus: the cancel command must get
    // through while the pick runs.
    pickStarter_.start();
}

void AutomationService::runQueuedPick() {
    const QueuedPick pick = std::move(*queuedPick_);
    queuedPick_.reset();
    const QDBusMessage reply = pickReply(pick);
    // Cleared before the reply goes out, so that a caller who picks again on receiving it is not
    // told that a pick is still running.
    pick_ = PickState::None;
    connection_->send(reply);
}

QDBusMessage AutomationService::pickReply(const QueuedPick& pick) {
    const QString hostError = QString::fromLatin1(kHostErrorName);
    // Cancelled between the call and the timer: the host is never asked to select.
    if (pick_ == PickState::CancelledWhileQueued)
        return pick.call.createErrorReply(hostError, QStringLiteral("The pick was cancelled."));
    // Set before SelectOnScreen, which returns only when the pick is over; a cancel served
    // meanwhile must find Running to reach the host as a signal.
    pick_ = PickState::Running;
    try {
        pick.set->SelectOnScreen(pick.filterTypes, pick.filterData);
        return pick.call.createReply();
    } catch (const host::HostError& e) {
        return pick.call.createErrorReply(hostError, toQString(e.message()));
    } catch (const std::exception& e) {
        return pick.call.createErrorReply(QDBusError::Failed, QString::fromUtf8(e.what()));
    }
}

// Cancelling does not answer the pick's caller; that reply still comes from pickReply. With no
// pick, or one already cancelled in the queue, nothing happens.
void AutomationService::cancelPick() {
    if (pick_ == PickState::Queued)
        pick_ = PickState::CancelledWhileQueued;
    else if (pick_ == PickState::Running)
        emit pickCancelRequested();
}

} // namespace qv::standin::dbus
