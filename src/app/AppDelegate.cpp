/*
 * Runs the app's launch sequence and its system event handlers, with a store version check before
 * the rest. application_didFinishLaunchingWithOptions starts VersionButton. That reads the store
 * record, passes it to checkVersion, and then calls finishLaunching. finishLaunching configures
 * sharing, analytics, push and notification permission, then sets m_launched and emits launched().
 * A newer store version shows one tagged alert, whose dismissal handler opens the store page for
 * button 1 and deletes the alert.
 */
#include "AppDelegate.h"

#include "Dispatch.h"
#include "Kits.h"
#include "Log.h"
#include "Platform.h"
#include "Settings.h"
#include "Ui.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {
QString &bundleVersion()
{
    // A function-local static shared by the getter and the test setter; it starts from the
    // KW_APP_VERSION build macro.
    static QString v = QStringLiteral(KW_APP_VERSION);
    return v;
}

// The integer parts of a version text; a part without leading digits counts as 0.
QList<qulonglong> versionParts(const QString &text)
{
    QList<qulonglong> parts;
    for (const QString &part : text.trimmed().split(QLatin1Char('.'))) {
        // Allows leading spaces and takes only the leading digits: "3a" gives 3 and "beta" gives
        // 0. Keeping at most 18 digits means the value always fits in qulonglong.
        static const QRegularExpression digits(QStringLiteral("^\\s*(\\d+)"));
        const QRegularExpressionMatch m = digits.match(part);
        parts << (m.hasMatch() ? m.captured(1).left(18).toULongLong() : 0);
    }
    return parts;
}
}

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
}

QString AppDelegate::bundleShortVersionString()
{
    return bundleVersion();
}

void AppDelegate::setBundleShortVersionString(const QString &version)
{
    bundleVersion() = version;
}

bool AppDelegate::application_didFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    // finishLaunching only runs from the version check's completion, so every set-up step waits
    // until the store read has finished or been skipped.
    VersionButton([this, launchOptions] { finishLaunching(launchOptions); });
    return true;
}

void AppDelegate::finishLaunching(const QVariantMap &launchOptions)
{
    const Settings &s = Settings::instance();
    const QString kitKey = s.text(QStringLiteral("shareAppKey"));
    const QString downloadPage = s.text(QStringLiteral("downloadPageUrl"));

    ShareKit &share = Platform::shareKit();
    share.setAppKey(kitKey);
    share.setWXAppId(s.text(QStringLiteral("wechatAppId")), s.text(QStringLiteral("wechatSecret")), downloadPage);
    share.setQQData(s.text(QStringLiteral("qqAppId")), s.text(QStringLiteral("qqAppKey")), downloadPage);
    share.openNewSinaSSO(s.text(QStringLiteral("weiboAppKey")), s.text(QStringLiteral("weiboSecret")),
                         s.text(QStringLiteral("weiboRedirectUrl")));
    share.hideNotInstalledPlatforms({QStringLiteral("qq"), QStringLiteral("qzone"), QStringLiteral("wxsession"),
                                     QStringLiteral("wxtimeline")});

    // The same shareAppKey setting serves as the key for sharing, analytics and the push kit.
    Platform::analytics().start(kitKey, QStringLiteral("App Store"), bundleShortVersionString());

    PushKit &push = Platform::pushKit();
    push.start(kitKey, launchOptions);
    push.registerForRemoteNotifications();
    push.setLogEnabled(true);

    SystemApplication &app = Platform::application();
    // Permission is only requested when no notification types are enabled yet, so a user's
    // existing choice is not asked for again.
    if (app.currentUserNotificationTypes() == SystemApplication::None)
        app.registerUserNotificationSettings(SystemApplication::Badge | SystemApplication::Sound
                                             | SystemApplication::Alert);

    // Set before the emit, so slots connected to launched() already see hasLaunched() return true.
    m_launched = true;
    emit launched();
}

void AppDelegate::application_didReceiveRemoteNotification(const QJsonObject &payload)
{
    Platform::pushKit().handleRemoteNotification(payload);
    Log::write(QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)));
}

bool AppDelegate::application_openURL(const QUrl &url, const QString &, const QVariant &)
{
    return Platform::shareKit().handleOpenURL(url);
}

void AppDelegate::applicationWillEnterForeground()
{
    Platform::application().setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationWillTerminate()
{
    // The platform writes the user defaults that were not flushed at once.
    Platform::userDefaults().sync();
}

// ---- the version check -------------------------------------------------------------

void AppDelegate::VersionButton(std::function<void()> done)
{
    const QUrl url(Settings::instance().text(QStringLiteral("storeLookupUrl")));
    // Without a configured lookup URL, launch continues at once with no version check.
    if (url.isEmpty()) {
        done();
        return;
    }
    QPointer<AppDelegate> self(this);
    Platform::storeVersion().read(url, kStoreLookupTimeoutMs, [self, done](std::optional<QString> text) {
        // If the delegate has been destroyed, neither checkVersion nor done runs. A failed read,
        // which arrives with no text, still calls done.
        if (!self)
            return;
        if (text)
            self->checkVersion(*text);
        done();
    });
}

std::optional<QString> AppDelegate::storeVersionIn(const QString &text)
{
    const QString key = QStringLiteral("\"version\":");
    if (text.isEmpty() || !text.contains(QLatin1String("version")))
        return std::nullopt;
    const int at = int(text.indexOf(key));
    if (at < 0)
        return std::nullopt;
    // For {"version":"2.3.1","x":1}, start falls just after the colon and mid gives "2.3.1" with
    // its quotes, which are then removed. A space after the colon stays in the result. If no comma
    // follows, as when version is the last field, nothing is returned.
    const int start = at + int(key.size());
    const int comma = int(text.indexOf(QLatin1Char(','), start));
    if (comma < 0)
        return std::nullopt;
    QString version = text.mid(start, comma - start);
    version.remove(QLatin1Char('"'));
    return version;
}

bool AppDelegate::isNewerVersion(const QString &storeVersion, const QString &localVersion)
{
    const QList<qulonglong> a = versionParts(storeVersion);
    const QList<qulonglong> b = versionParts(localVersion);
    // The shorter list is padded with zeros. So "1.10" against "1.9" compares 10 with 9 and
    // returns true, while "2.0" against "2" is equal and returns false.
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        const qulonglong x = i < a.size() ? a.at(i) : 0;
        const qulonglong y = i < b.size() ? b.at(i) : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

void AppDelegate::checkVersion(const QString &lookupText)
{
    const std::optional<QString> store = storeVersionIn(lookupText);
    if (!store)
        return;
    const QString local = bundleShortVersionString();
    Log::write(QStringLiteral("%1----%2").arg(*store, local));
    // The pointer guard keeps a second alert from opening while one is still shown; the QPointer
    // becomes null once that alert is deleted.
    if (!isNewerVersion(*store, local) || m_updateAlert)
        return;
    m_updateAlert = new AlertView(AlertView::Alert, this);
    m_updateAlert->setProperty("tag", kUpdateAlertTag);
    m_updateAlert->setTitle(QString());
    m_updateAlert->setMessage(QStringLiteral("AppStore有新版本，请前往更新"));
    m_updateAlert->setButtonTitles({QStringLiteral("稍后再去"), QStringLiteral("前往更新")});
    AlertView *alert = m_updateAlert;
    m_updateAlert->setHandler(
        Dispatch::bound(this, [this, alert](int index) { alertView_didDismissWithButtonIndex(alert, index); }));
    m_updateAlert->show();
}

void AppDelegate::alertView_didDismissWithButtonIndex(AlertView *alert, int buttonIndex)
{
    if (!alert || alert->property("tag").toInt() != kUpdateAlertTag)
        return;
    // Index 1 is the second button title, the one that opens the store page; both buttons delete
    // the alert.
    if (buttonIndex == 1)
        Platform::application().openURL(QUrl(Settings::instance().text(QStringLiteral("storePageUrl"))));
    alert->deleteLater();
}
