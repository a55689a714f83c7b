#include "standin/dbus/automation_service.h"

#include "host/dbus/automation_protocol.h"
#include "host/host_error.h"
#include "host/host_link.h"
#include "standin/dbus/call_arguments.h"

#include <QDBusConnectionInterface>
#include <QTimer>

namespace qv::standin::dbus {

using namespace host::dbus;

AutomationService::AutomationService(host::Application& application, QObject* parent)
    : QObject(parent), references_(application) {
    addObjectModel();
    addSelectionSetMethods();
    addEntityMethods();
    addWindowMethods();
}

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
    connection_ = connection;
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
        throw host::HostError(u"Another pick is in progress.");
    const std::shared_ptr<host::SelectionSet> set = references_.selectionSet(argument(call, 0).toString());
    const QList<qint16> types = listArgument<QList<qint16>>(call, 1);
    std::vector<UString> filterData;
    for (const QString& item : listArgument<QStringList>(call, 2))
        filterData.push_back(toUString(item));
    pick_ = PickState::Queued;
    // The pick lasts as long as the user takes. It runs from the event loop rather than inside the message
    // handler, so that the host's own waiting for the user keeps serving the bus: the cancel command must get
    // through while the pick runs.
    QTimer::singleShot(0, this, [this, set, call, types, filterData] {
        const QDBusMessage reply = runPick(*set, call, {types.begin(), types.end()}, filterData);
        pick_ = PickState::None;
        connection_->send(reply);
    });
}

QDBusMessage AutomationService::runPick(host::SelectionSet& set, const QDBusMessage& call,
                                        const std::vector<std::int16_t>& types,
                                        const std::vector<UString>& filterData) {
    const QString hostError = QString::fromLatin1(kHostErrorName);
    if (pick_ == PickState::CancelledWhileQueued)
        return call.createErrorReply(hostError, QStringLiteral("The pick was cancelled."));
    pick_ = PickState::Running;
    try {
        set.SelectOnScreen(types, filterData);
        return call.createReply();
    } catch (const host::HostError& e) {
        return call.createErrorReply(hostError, toQString(e.message()));
    } catch (const std::exception& e) {
        return call.createErrorReply(QDBusError::Failed, QString::fromUtf8(e.what()));
    }
}

void AutomationService::cancelPick() {
    if (pick_ == PickState::Queued)
        pick_ = PickState::CancelledWhileQueued;
    else if (pick_ == PickState::Running)
        emit pickCancelRequested();
}

} // namespace qv::standin::dbus
