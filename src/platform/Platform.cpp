/*
 * Holds one instance of each platform service for the run in a single mutex-guarded record and
 * hands them out by reference. Each accessor pairs with a setter: the accessor creates the default
 * on first use when nothing has been installed, and the setter replaces whatever is there. Reset
 * empties every slot, so the next access builds defaults again. The defaults for screens, alerts,
 * kits and the push link only write log lines or answer with nothing; the clock, transport,
 * keychain, defaults file and reachability get their production classes.
 */
#include "Platform.h"

#include "Clock.h"
#include "CredentialStore.h"
#include "HttpTransport.h"
#include "Kits.h"
#include "Log.h"
#include "ImagePicker.h"
#include "Reachability.h"
#include "Ui.h"
#include "UserDefaults.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace {
// Stand-ins used until the application installs its screens and kits: they log only.
class LoggingAlerts : public AlertPresenter
{
public:
    // Writes the alert's title and message to the log and shows nothing; dismiss has nothing to
    // undo.
    void present(AlertView *a) override { Log::write(QStringLiteral("alert: %1 %2").arg(a->title(), a->message())); }
    void dismiss(AlertView *) override {}
};
class LoggingShareKit : public ShareKit
{
public:
    void setShareTitle(const QString &) override {}
    // Logs only the share text; the title and the screen it would cover are ignored.
    void presentShareSheet(QObject *, const ShareRequest &r) override { Log::write(QStringLiteral("share: %1").arg(r.text)); }
};
class LoggingAnalytics : public AnalyticsKit
{
public:
    void start(const QString &, const QString &channel, const QString &version) override
    {
        Log::write(QStringLiteral("analytics start %1 %2").arg(channel, version));
    }
    void event(const QString &name) override { Log::write(QStringLiteral("analytics event %1").arg(name)); }
    void bindUser(const QString &id, const QString &platform) override
    {
        Log::write(QStringLiteral("analytics user %1 %2").arg(id, platform));
    }
};
class NoScreens : public ScreenHost
{
public:
    // No screen exists, so both controllers are null, and callers that use them must handle null.
    QObject *currentViewController() override { return nullptr; }
    QObject *visibleViewController() override { return nullptr; }
    void showLoginView() override { Log::write(QStringLiteral("showLoginView")); }
};
// No push link installed (the application installs its own, Singleton of the
// store): connecting is only logged.
class NoPushLink : public PushLinkControl
{
public:
    // Host, port and key are dropped; only a connect attempt leaves a log line.
    void setHost(const QString &) override {}
    void setPort(quint16) override {}
    void setKey(const QString &) override {}
    void cutOffSocket() override {}
    void socketConnectHost() override { Log::write(QStringLiteral("push link: none installed")); }
};

class LoggingPushKit : public PushKit
{
public:
    // Only start is logged; registration, payloads and alias requests are dropped, and the alias
    // completion is never called.
    void start(const QString &, const QVariantMap &) override { Log::write(QStringLiteral("push kit start")); }
    void registerForRemoteNotifications() override {}
    void setLogEnabled(bool) override {}
    void handleRemoteNotification(const QJsonObject &) override {}
    void setAlias(const QString &, const QString &, AliasCompletion) override {}
};
class NoSocialSignIn : public SocialSignInKit
{
public:
    void signIn(const QString &platform, QObject *, std::function<void(int)> done) override
    {
        Log::write(QStringLiteral("social sign-in unavailable: %1").arg(platform));
        // Answers at once with code 0, which is not the success code 200, so callers take the
        // failure path and account() has nothing to give.
        if (done)
            done(0);
    }
    std::optional<SocialAccount> account(const QString &) const override { return std::nullopt; }
};
class NoStoreVersion : public StoreVersionSource
{
public:
    void read(const QUrl &, int, std::function<void(std::optional<QString>)> done) override
    {
        // Answers at once with nothing, as a failed or timed-out read would, without waiting for
        // the timeout.
        if (done)
            done(std::nullopt);
    }
};
// Keeps the permission types and badge number in memory so that what is set reads back; openURL
// logs the address and reports that nothing was opened.
class HeadlessApplication : public SystemApplication
{
public:
    NotificationTypes currentUserNotificationTypes() const override { return m_types; }
    void registerUserNotificationSettings(NotificationTypes types) override { m_types = types; }
    void setApplicationIconBadgeNumber(int n) override { m_badge = n; }
    int applicationIconBadgeNumber() const override { return m_badge; }
    bool openURL(const QUrl &url) override
    {
        Log::write(QStringLiteral("openURL %1").arg(url.toString()));
        return false;
    }

private:
    // Starts with no notification types until registerUserNotificationSettings sets it.
    NotificationTypes m_types;
    int m_badge = 0;
};

// One slot per service, all guarded by mutex; an empty slot means nothing is installed yet.
struct Services {
    QMutex mutex;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<CredentialStore> credentials;
    std::shared_ptr<HttpTransport> http;
    std::shared_ptr<AlertPresenter> alerts;
    std::shared_ptr<ShareKit> share;
    std::shared_ptr<AnalyticsKit> analytics;
    std::shared_ptr<ScreenHost> screens;
    std::shared_ptr<PushLinkControl> push;
    std::shared_ptr<PushKit> pushKit;
    std::shared_ptr<SocialSignInKit> social;
    std::shared_ptr<StoreVersionSource> store;
    std::shared_ptr<SystemApplication> application;
    std::shared_ptr<Reachability> reachability;
    std::shared_ptr<ImagePicker> picker;
};
Services &services()
{
    static Services s;
    return s;
}

// Fills an empty slot from make under the lock, so two threads asking first at the same time get
// the same instance and make runs once per fill.
template <typename T, typename Make>
T &get(std::shared_ptr<T> &slot, Make make)
{
    QMutexLocker lock(&services().mutex);
    if (!slot)
        slot = make();
    return *slot;
}
// Installs value in the slot; passing null empties it, and the next get builds the default again.
template <typename T>
void put(std::shared_ptr<T> &slot, std::shared_ptr<T> value)
{
    QMutexLocker lock(&services().mutex);
    slot = std::move(value);
}

QString standardDefaultsPath()
{
    // The defaults file sits in the application's writable config directory; mkpath creates that
    // directory first so the file can be written there.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dir);
    return dir + QStringLiteral("/userdefaults.ini");
}
}

Clock &Platform::clock() { return get(services().clock, [] { return std::make_shared<SystemClock>(); }); }
void Platform::setClock(std::shared_ptr<Clock> c) { put(services().clock, std::move(c)); }

UserDefaults &Platform::userDefaults()
{
    // The standard path is computed, and its directory created, only when no defaults object has
    // been installed.
    return get(services().defaults, [] { return std::make_shared<UserDefaults>(standardDefaultsPath()); });
}
void Platform::setUserDefaults(std::shared_ptr<UserDefaults> d) { put(services().defaults, std::move(d)); }

CredentialStore &Platform::credentials()
{
    return get(services().credentials, [] { return std::make_shared<KeychainCredentialStore>(); });
}
void Platform::setCredentials(std::shared_ptr<CredentialStore> s) { put(services().credentials, std::move(s)); }

HttpTransport &Platform::http() { return get(services().http, [] { return std::make_shared<QtHttpTransport>(); }); }
void Platform::setHttp(std::shared_ptr<HttpTransport> t) { put(services().http, std::move(t)); }

AlertPresenter &Platform::alerts() { return get(services().alerts, [] { return std::make_shared<LoggingAlerts>(); }); }
void Platform::setAlerts(std::shared_ptr<AlertPresenter> p) { put(services().alerts, std::move(p)); }

ShareKit &Platform::shareKit() { return get(services().share, [] { return std::make_shared<LoggingShareKit>(); }); }
void Platform::setShareKit(std::shared_ptr<ShareKit> k) { put(services().share, std::move(k)); }

AnalyticsKit &Platform::analytics()
{
    return get(services().analytics, [] { return std::make_shared<LoggingAnalytics>(); });
}
void Platform::setAnalytics(std::shared_ptr<AnalyticsKit> k) { put(services().analytics, std::move(k)); }

ScreenHost &Platform::screens() { return get(services().screens, [] { return std::make_shared<NoScreens>(); }); }
void Platform::setScreens(std::shared_ptr<ScreenHost> h) { put(services().screens, std::move(h)); }

PushLinkControl &Platform::pushLink() { return get(services().push, [] { return std::make_shared<NoPushLink>(); }); }
void Platform::setPushLink(std::shared_ptr<PushLinkControl> l) { put(services().push, std::move(l)); }

PushKit &Platform::pushKit() { return get(services().pushKit, [] { return std::make_shared<LoggingPushKit>(); }); }
void Platform::setPushKit(std::shared_ptr<PushKit> k) { put(services().pushKit, std::move(k)); }

SocialSignInKit &Platform::socialSignIn()
{
    return get(services().social, [] { return std::make_shared<NoSocialSignIn>(); });
}
void Platform::setSocialSignIn(std::shared_ptr<SocialSignInKit> k) { put(services().social, std::move(k)); }

StoreVersionSource &Platform::storeVersion()
{
    return get(services().store, [] { return std::make_shared<NoStoreVersion>(); });
}
void Platform::setStoreVersion(std::shared_ptr<StoreVersionSource> s) { put(services().store, std::move(s)); }

SystemApplication &Platform::application()
{
    return get(services().application, [] { return std::make_shared<HeadlessApplication>(); });
}
void Platform::setApplication(std::shared_ptr<SystemApplication> a) { put(services().application, std::move(a)); }

Reachability &Platform::reachability()
{
    return get(services().reachability, [] { return std::make_shared<SystemReachability>(); });
}
void Platform::setReachability(std::shared_ptr<Reachability> r) { put(services().reachability, std::move(r)); }

ImagePicker &Platform::imagePicker()
{
    return get(services().picker, [] { return std::make_shared<NoImagePicker>(); });
}
void Platform::setImagePicker(std::shared_ptr<ImagePicker> p) { put(services().picker, std::move(p)); }

void Platform::reset()
{
    Services &s = services();
    // Holds the same lock as get and put, so no accessor sees a half-emptied record; each dropped
    // service is destroyed here only if nothing else still holds it.
    QMutexLocker lock(&s.mutex);
    s.clock.reset();
    s.defaults.reset();
    s.credentials.reset();
    s.http.reset();
    s.alerts.reset();
    s.share.reset();
    s.analytics.reset();
    s.screens.reset();
    s.push.reset();
    s.pushKit.reset();
    s.social.reset();
    s.store.reset();
    s.application.reset();
    s.reachability.reset();
    s.picker.reset();
}
