#pragma once
#include <QString>

// Whether the network is there: asked before a request that a screen would
// otherwise leave waiting (the paged lists' probe before each page):
//
//   if (!Platform::reachability().isHostReachable(QUrl(Settings::instance().serverUrl()).host())) {
//       ... // no network: end the indicator, say so
//   }
//
// Production answers from Qt's network information (QNetworkInformation) when
// one of its backends loads, and answers "reachable" when none does, so a
// system that cannot tell never blocks a request. Tests install a settable
// fake (tests/support, through TestEnvironment).
class Reachability
{
public:
    virtual ~Reachability() = default;
    // Is the Internet reachable now.
    virtual bool isInternetReachable() = 0;
    // Is this host reachable now: a loopback host (127.0.0.0/8, ::1,
    // "localhost") always is; any other host when the Internet is.
    virtual bool isHostReachable(const QString &host);
};

class SystemReachability : public Reachability
{
public:
    bool isInternetReachable() override;

    // The answer for a state of Qt's network information (its enum's value):
    // online, or unknown (a backend that cannot tell), counts as reachable;
    // disconnected, local network only, or site only does not.
    static bool internetReachableFor(int qtReachability);
};
