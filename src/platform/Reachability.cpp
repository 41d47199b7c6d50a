/*
 * Loopback hosts count as reachable without a probe. Any other host asks the Internet probe, which
 * loads Qt's network information backend once and maps its state to yes or no, answering yes
 * whenever no backend can say.
 */
#include "Reachability.h"

#include "Log.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInformation>

bool Reachability::isHostReachable(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    if (!address.isNull() && address.isLoopback())
        return true;
    return isInternetReachable();
}

bool SystemReachability::internetReachableFor(int qtReachability)
{
    using R = QNetworkInformation::Reachability;
    switch (R(qtReachability)) {
    case R::Online:
    case R::Unknown:
        return true;
    case R::Disconnected:
    case R::Local:
    case R::Site:
        return false;
    }
    return true;
}

bool SystemReachability::isInternetReachable()
{
    // Loaded once, on the first probe (it needs the application object).
    static const bool loaded = [] {
        if (!QCoreApplication::instance())
            return false;
        const bool ok = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        if (!ok)
            Log::write(QStringLiteral("no network information backend: the network counts as reachable"));
        return ok;
    }();
    QNetworkInformation *info = loaded ? QNetworkInformation::instance() : nullptr;
    if (!info)
        return true;
    return internetReachableFor(int(info->reachability()));
}
