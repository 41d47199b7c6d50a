#pragma once
#include "Kits.h"
#include "Ui.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class QNetworkAccessManager;

// The outside kits as small local layers: they keep what they are given,
// write it to the log (keys and secrets are redacted by the log) and act
// locally where a desktop can.

// Sharing: keeps its set-up; the share sheet is an action sheet of the
// targets whose client is installed (setting "shareClientsInstalled"; Weibo is
// always offered), and a chosen target is logged with the text and its link.
class LocalShareKit : public ShareKit
{
public:
    struct Setup {
        QString appKey;
        QString wxAppId, wxAppSecret, wxUrl;
        QString qqAppId, qqAppKey, qqUrl;
        QString sinaAppKey, sinaSecret, sinaRedirectUrl;
        QStringList hiddenWhenNotInstalled;
    };
    LocalShareKit();
    ~LocalShareKit() override;

    void setShareTitle(const QString &title) override;
    void presentShareSheet(QObject *fromScreen, const ShareRequest &request) override;
    void setAppKey(const QString &appKey) override;
    void setWXAppId(const QString &appId, const QString &appSecret, const QString &url) override;
    void setQQData(const QString &appId, const QString &appKey, const QString &url) override;
    void openNewSinaSSO(const QString &appKey, const QString &secret, const QString &redirectUrl) override;
    void hideNotInstalledPlatforms(const QStringList &targets) override;
    bool handleOpenURL(const QUrl &url) override;

    const Setup &setup() const { return m_setup; }
    // The targets a sheet offers for the request.
    QStringList offeredTargets(const ShareRequest &request) const;
    static QString targetName(const QString &target);
    // The link a share to target carries: the request's, else the set-up's.
    QString linkFor(const ShareRequest &request, const QString &target) const;

private:
    Setup m_setup;
    QString m_title;
    std::unique_ptr<AlertView> m_sheet;
};

class LocalAnalyticsKit : public AnalyticsKit
{
public:
    void start(const QString &appKey, const QString &channel, const QString &version) override;
    void event(const QString &name) override;
    void bindUser(const QString &userId, const QString &platform) override;
    int count(const QString &event) const { return m_counts.value(event); }

private:
    QHash<QString, int> m_counts;
};

class LocalPushKit : public PushKit
{
public:
    void start(const QString &appKey, const QVariantMap &launchOptions) override;
    void registerForRemoteNotifications() override;
    void setLogEnabled(bool enabled) override;
    void handleRemoteNotification(const QJsonObject &payload) override;
    void setAlias(const QString &alias, const QString &type, AliasCompletion done) override;

private:
    bool m_log = false;
    bool m_started = false;
};

// Social sign-in: the accounts of the setting "socialAccounts"
// ({"qq": {"userName", "usid", "iconURL"}, ...}) sign in with code 200; a
// platform without one answers code 0, as a sign-in the user cancelled.
class LocalSocialSignInKit : public SocialSignInKit
{
public:
    void signIn(const QString &platform, QObject *overScreen, std::function<void(int)> done) override;
    std::optional<SocialAccount> account(const QString &platform) const override;

private:
    QHash<QString, SocialAccount> m_accounts;
};

// Reads the store's version record over HTTP(S); a status outside 200..299,
// a transport error or the time-out (on the platform clock) give nothing, and
// an answer after the time-out is dropped. It reads with its own network
// manager, or with the one given (which must outlive it).
class NetworkStoreVersionSource : public StoreVersionSource
{
public:
    explicit NetworkStoreVersionSource(QNetworkAccessManager *network = nullptr);
    ~NetworkStoreVersionSource() override;
    void read(const QUrl &url, int timeoutMs, std::function<void(std::optional<QString>)> done) override;

private:
    std::unique_ptr<QObject> m_context;
    QNetworkAccessManager *m_manager = nullptr;
};

// Notification permission as a desktop keeps it: a request grants what it
// asks (as if the user agreed) and is remembered in stateFile; the badge is
// kept and logged; addresses open in the desktop's browser.
class LocalApplication : public SystemApplication
{
public:
    explicit LocalApplication(const QString &stateFile);
    NotificationTypes currentUserNotificationTypes() const override;
    void registerUserNotificationSettings(NotificationTypes types) override;
    void setApplicationIconBadgeNumber(int number) override;
    int applicationIconBadgeNumber() const override { return m_badge; }
    bool openURL(const QUrl &url) override;

private:
    QString m_stateFile;
    int m_badge = 0;
};
