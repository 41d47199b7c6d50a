/*
 * Local versions of the outside kits: sharing, analytics, push, social sign-in, the store version
 * record and the application object. Each keeps what it is given in members or settings and writes
 * to the log. Completions of push, sign-in and the store read are handed to Dispatch::main rather
 * than called inside the method. Sharing works from two inputs: the share set-up, filled by the
 * set… methods, and the installed list in the settings, which offeredTargets and linkFor read when
 * a sheet is shown.
 */
#include "LocalKits.h"

#include "Clock.h"
#include "Dispatch.h"
#include "Log.h"
#include "Platform.h"
#include "Settings.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>

// ---- sharing ------------------------------------------------------------------

LocalShareKit::LocalShareKit() = default;
LocalShareKit::~LocalShareKit() = default;

void LocalShareKit::setShareTitle(const QString &title)
{
    m_title = title;
}

void LocalShareKit::setAppKey(const QString &appKey)
{
    m_setup.appKey = appKey;
    Log::write(QStringLiteral("share kit: application key set"));
}

void LocalShareKit::setWXAppId(const QString &appId, const QString &appSecret, const QString &url)
{
    m_setup.wxAppId = appId;
    m_setup.wxAppSecret = appSecret;
    m_setup.wxUrl = url;
    Log::write(QStringLiteral("share kit: WeChat %1 %2").arg(appId, url));
}

void LocalShareKit::setQQData(const QString &appId, const QString &appKey, const QString &url)
{
    m_setup.qqAppId = appId;
    m_setup.qqAppKey = appKey;
    m_setup.qqUrl = url;
    Log::write(QStringLiteral("share kit: QQ %1 %2").arg(appId, url));
}

void LocalShareKit::openNewSinaSSO(const QString &appKey, const QString &secret, const QString &redirectUrl)
{
    m_setup.sinaAppKey = appKey;
    m_setup.sinaSecret = secret;
    m_setup.sinaRedirectUrl = redirectUrl;
    Log::write(QStringLiteral("share kit: Weibo %1 %2").arg(appKey, redirectUrl));
}

void LocalShareKit::hideNotInstalledPlatforms(const QStringList &targets)
{
    m_setup.hiddenWhenNotInstalled = targets;
    Log::write(QStringLiteral("share kit: hidden when not installed %1").arg(targets.join(QLatin1Char(','))));
}

bool LocalShareKit::handleOpenURL(const QUrl &url)
{
    const QString scheme = url.scheme();
    // Each platform has its own scheme: the WeChat app id itself, "tencent" plus the QQ id (id
    // "123" gives "tencent123"), or "wb" plus the Weibo key. A platform without an id is skipped,
    // so an empty scheme never matches it.
    const bool handled = (!m_setup.wxAppId.isEmpty() && scheme == m_setup.wxAppId)
        || (!m_setup.qqAppId.isEmpty() && scheme == QStringLiteral("tencent") + m_setup.qqAppId)
        || (!m_setup.sinaAppKey.isEmpty() && scheme == QStringLiteral("wb") + m_setup.sinaAppKey);
    Log::write(QStringLiteral("share kit: open %1 %2").arg(url.toString(), handled ? QStringLiteral("handled")
                                                                                 : QStringLiteral("not handled")));
    return handled;
}

QString LocalShareKit::targetName(const QString &target)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("qq"), QStringLiteral("QQ")},
        {QStringLiteral("qzone"), QStringLiteral("QQ空间")},
        {QStringLiteral("wxsession"), QStringLiteral("微信好友")},
        {QStringLiteral("wxtimeline"), QStringLiteral("微信朋友圈")},
        {QStringLiteral("sina"), QStringLiteral("新浪微博")},
    };
    // An unknown target is shown under its own code, so "facebook" stays "facebook".
    return names.value(target, target);
}

QStringList LocalShareKit::offeredTargets(const ShareRequest &request) const
{
    const QStringList installed = Settings::instance().textList(QStringLiteral("shareClientsInstalled"));
    QStringList out;
    // A target is dropped only if it is in the hidden list and missing from the installed list.
    // With hidden {qq} and nothing installed, qq is dropped and sina kept. The request's order and
    // any duplicates are kept.
    for (const QString &t : request.targets)
        if (!m_setup.hiddenWhenNotInstalled.contains(t) || installed.contains(t))
            out << t;
    return out;
}

QString LocalShareKit::linkFor(const ShareRequest &request, const QString &target) const
{
    // A link present in the request wins, even if it is empty.
    if (request.links.contains(target))
        return request.links.value(target);
    if (target == QLatin1String("wxsession") || target == QLatin1String("wxtimeline"))
        return m_setup.wxUrl;
    if (target == QLatin1String("qq") || target == QLatin1String("qzone"))
        return m_setup.qqUrl;
    // Weibo and any other target have no set-up link, so they get an empty one unless the request
    // gives one.
    return {};
}

void LocalShareKit::presentShareSheet(QObject *, const ShareRequest &request)
{
    const QStringList targets = offeredTargets(request);
    Log::write(QStringLiteral("share sheet: %1").arg(targets.join(QLatin1Char(','))));
    // The sheet is made once and reused; each call below resets its title, buttons and handler.
    if (!m_sheet)
        m_sheet = std::make_unique<AlertView>(AlertView::ActionSheet);
    QStringList names;
    for (const QString &t : targets)
        names << targetName(t);
    // A title from setShareTitle overrides the request's own title.
    m_sheet->setTitle(m_title.isEmpty() ? request.title : m_title);
    m_sheet->setMessage({});
    m_sheet->setButtonTitles(names);
    m_sheet->setCancelButtonTitle(QStringLiteral("取消"));
    // The handler keeps copies of request and targets, so an index refers to the list this sheet
    // showed. Any index outside that list, such as a negative one, is ignored.
    m_sheet->setHandler([this, request, targets](int index) {
        if (index < 0 || index >= targets.size())
            return;
        const QString &t = targets.at(index);
        Log::write(QStringLiteral("share to %1: %2 %3").arg(t, request.text, linkFor(request, t)));
    });
    m_sheet->show();
}

// ---- analytics ----------------------------------------------------------------

void LocalAnalyticsKit::start(const QString &, const QString &channel, const QString &version)
{
    Log::write(QStringLiteral("analytics: started, channel %1, version %2").arg(channel, version));
}

void LocalAnalyticsKit::event(const QString &name)
{
    // operator[] starts an unseen name at 0, so the first event gives 1; count() reads these
    // totals.
    ++m_counts[name];
    Log::write(QStringLiteral("analytics: event %1").arg(name));
}

void LocalAnalyticsKit::bindUser(const QString &userId, const QString &platform)
{
    Log::write(platform.isEmpty() ? QStringLiteral("analytics: user %1").arg(userId)
                                  : QStringLiteral("analytics: user %1 (%2)").arg(userId, platform));
}

// ---- push -----------------------------------------------------------------------

void LocalPushKit::start(const QString &, const QVariantMap &launchOptions)
{
    // setAlias reads only this flag; nothing resets it.
    m_started = true;
    Log::write(QStringLiteral("push kit: started with %1 launch option(s)").arg(launchOptions.size()));
}

void LocalPushKit::registerForRemoteNotifications()
{
    Log::write(QStringLiteral("push kit: registered for remote notifications"));
}

void LocalPushKit::setLogEnabled(bool enabled)
{
    m_log = enabled;
}

void LocalPushKit::handleRemoteNotification(const QJsonObject &payload)
{
    // Payloads are logged only after setLogEnabled(true).
    if (m_log)
        Log::write(QStringLiteral("push kit: received %1")
                       .arg(QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact))));
}

void LocalPushKit::setAlias(const QString &alias, const QString &type, AliasCompletion done)
{
    if (m_log)
        Log::write(QStringLiteral("push kit: alias %1 (%2)").arg(alias, type));
    // When the kit is not started, done gets an empty object and the error text instead of this
    // response.
    const QJsonObject response{{"alias", alias}, {"type", type}, {"bound", m_started}};
    const QString error = m_started ? QString() : QStringLiteral("push kit not started");
    Dispatch::main([done, response, error] {
        // A null done is skipped.
        if (done)
            done(error.isEmpty() ? response : QJsonObject(), error);
    });
}

// ---- social sign-in -----------------------------------------------------------------

void LocalSocialSignInKit::signIn(const QString &platform, QObject *overScreen, std::function<void(int)> done)
{
    // The setting is read anew on each call, so changes to "socialAccounts" apply from the next
    // sign-in.
    const QJsonObject all = Settings::instance().value(QStringLiteral("socialAccounts")).toObject();
    const QJsonObject a = all.value(platform).toObject();
    int code = 0;
    // A missing or empty entry leaves code 0. A present one replaces any account stored earlier
    // under the same platform.
    if (!a.isEmpty()) {
        SocialAccount account;
        account.userName = a.value(QStringLiteral("userName")).toString();
        account.usid = a.value(QStringLiteral("usid")).toString();
        account.iconURL = a.value(QStringLiteral("iconURL")).toString();
        account.platformName = platform;
        account.accessToken = a.value(QStringLiteral("accessToken")).toString();
        m_accounts.insert(platform, account);
        code = 200;
    }
    Log::write(QStringLiteral("social sign-in %1: %2").arg(platform).arg(code));
    // If a screen was given and is destroyed before the callback runs, done is skipped. Without a
    // screen, done always runs.
    QPointer<QObject> guard(overScreen);
    const bool hadScreen = overScreen != nullptr;
    Dispatch::main([done, code, guard, hadScreen] {
        if (done && (!hadScreen || guard))
            done(code);
    });
}

std::optional<SocialAccount> LocalSocialSignInKit::account(const QString &platform) const
{
    // An account exists only after a successful signIn on this object.
    const auto it = m_accounts.constFind(platform);
    if (it == m_accounts.constEnd())
        return std::nullopt;
    return it.value();
}

// ---- store version record -------------------------------------------------------------

NetworkStoreVersionSource::NetworkStoreVersionSource(QNetworkAccessManager *network)
    : m_context(std::make_unique<QObject>()), m_manager(network ? network : new QNetworkAccessManager(m_context.get()))
{
}

// Destroying m_context also deletes a manager the constructor made as its child; a manager that
// was passed in is not deleted.
NetworkStoreVersionSource::~NetworkStoreVersionSource() = default;

void NetworkStoreVersionSource::read(const QUrl &url, int timeoutMs,
                                     std::function<void(std::optional<QString>)> done)
{
    // An invalid or empty address answers nothing, still through Dispatch::main, so done is never
    // called inside read.
    if (!url.isValid() || url.isEmpty()) {
        Dispatch::main([done] { done(std::nullopt); });
        return;
    }
    QNetworkRequest request(url);
    // Redirects are followed unless they lower security, so https to http is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_manager->get(request);
    // The shared flag lets only the first of the time-out and the finished signal call done.
    auto finished = std::make_shared<bool>(false);
    auto finish = [done, finished](std::optional<QString> text) {
        if (*finished)
            return;
        *finished = true;
        done(std::move(text));
    };
    // On time-out done gets nothing before abort(). Qt's abort emits finished, and the finish call
    // that follows is ignored by the flag.
    const quint64 timer = Platform::clock().schedule(timeoutMs, reply, [reply, finish] {
        Log::write(QStringLiteral("store lookup timed out"));
        finish(std::nullopt);
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finish, timer] {
        // Cancelling the timer stops a late time-out. deleteLater frees the reply after this
        // handler returns.
        Platform::clock().cancel(timer);
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Only http and https answers are checked for status, so a 304 gives nothing. Other
        // schemes fail only on a transport error.
        const bool http = reply->url().scheme().startsWith(QLatin1String("http"));
        if (reply->error() != QNetworkReply::NoError || (http && (status < 200 || status > 299))) {
            finish(std::nullopt);
            return;
        }
        // The body is decoded as UTF-8.
        finish(QString::fromUtf8(reply->readAll()));
    });
}

// ---- the application object ----------------------------------------------------------------

LocalApplication::LocalApplication(const QString &stateFile)
    : m_stateFile(stateFile)
{
}

SystemApplication::NotificationTypes LocalApplication::currentUserNotificationTypes() const
{
    // A missing key reads as 0, meaning no notification types granted.
    QSettings s(m_stateFile, QSettings::IniFormat);
    return NotificationTypes(s.value(QStringLiteral("notificationTypes"), 0).toInt());
}

void LocalApplication::registerUserNotificationSettings(NotificationTypes types)
{
    QSettings s(m_stateFile, QSettings::IniFormat);
    // sync writes at once, so a later currentUserNotificationTypes, which opens its own QSettings,
    // sees the grant.
    s.setValue(QStringLiteral("notificationTypes"), int(types));
    s.sync();
    Log::write(QStringLiteral("notification permission requested: %1").arg(int(types)));
}

void LocalApplication::setApplicationIconBadgeNumber(int number)
{
    // The badge is kept only in memory, not in the state file.
    m_badge = number;
    Log::write(QStringLiteral("application badge %1").arg(number));
}

bool LocalApplication::openURL(const QUrl &url)
{
    Log::write(QStringLiteral("openURL %1").arg(url.toString()));
    // The result is whatever QDesktopServices reports.
    return QDesktopServices::openUrl(url);
}
