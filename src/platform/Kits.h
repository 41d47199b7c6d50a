#pragma once
#include <QFlags>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

class QObject;

// The push kit: started at launch, registers the device for remote
// notifications (taking the device token itself), receives notification
// payloads and binds the device to an alias.
class PushKit
{
public:
    virtual ~PushKit() = default;
    virtual void start(const QString &appKey, const QVariantMap &launchOptions) = 0;
    virtual void registerForRemoteNotifications() = 0;
    virtual void setLogEnabled(bool enabled) = 0;
    virtual void handleRemoteNotification(const QJsonObject &payload) = 0;
    // Answers with the kit's response, or an error text, on the main thread.
    using AliasCompletion = std::function<void(const QJsonObject &response, const QString &error)>;
    virtual void setAlias(const QString &alias, const QString &type, AliasCompletion done) = 0;
};

// The social sign-in kit: signs in through a platform ("wxsession", "qq",
// "sina"); on success (response code 200) its account store holds the account.
struct SocialAccount {
    QString userName;      // display name
    QString usid;          // the platform's user id
    QString iconURL;       // avatar address
    QString platformName;  // "wxsession", "qq", "sina"
    QString accessToken;   // never logged
};

class SocialSignInKit
{
public:
    virtual ~SocialSignInKit() = default;
    virtual void signIn(const QString &platform, QObject *overScreen, std::function<void(int responseCode)> done) = 0;
    virtual std::optional<SocialAccount> account(const QString &platform) const = 0;
};

// The store's version record: the text at an address, read once at launch.
class StoreVersionSource
{
public:
    virtual ~StoreVersionSource() = default;
    // Reads the text at url as UTF-8 and answers on the main thread, with
    // nothing when the read fails or does not end within timeoutMs.
    virtual void read(const QUrl &url, int timeoutMs, std::function<void(std::optional<QString> text)> done) = 0;
};

// The application object's own services: notification permission, the icon
// badge and opening addresses outside the application.
class SystemApplication
{
public:
    enum NotificationType { None = 0, Badge = 1, Sound = 2, Alert = 4 };
    Q_DECLARE_FLAGS(NotificationTypes, NotificationType)
    virtual ~SystemApplication() = default;
    virtual NotificationTypes currentUserNotificationTypes() const = 0;
    virtual void registerUserNotificationSettings(NotificationTypes types) = 0;
    virtual void setApplicationIconBadgeNumber(int number) = 0;
    virtual int applicationIconBadgeNumber() const = 0;
    virtual bool openURL(const QUrl &url) = 0;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(SystemApplication::NotificationTypes)
