#pragma once
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "Ui.h"
class Window;

// The application delegate: the launch sequence, the store version check, and
// the application events the system handles.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);

    Window *window = nullptr;

    // The launch steps, in order: the version check runs to its end first
    // (its read bounded by kStoreLookupTimeoutMs), then the sharing kit's
    // set-up, the hidden share targets, analytics, the push kit and the
    // notification permission. launched() follows the last step; the window
    // is shown after it. Returns YES.
    bool application_didFinishLaunchingWithOptions(const QVariantMap &launchOptions);
    void application_didReceiveRemoteNotification(const QJsonObject &payload);
    bool application_openURL(const QUrl &url, const QString &sourceApplication = {}, const QVariant &annotation = {});
    void applicationWillEnterForeground();
    void applicationWillTerminate();
    void alertView_didDismissWithButtonIndex(AlertView *alert, int buttonIndex);

    // The version check: reads the store's record, then checkVersion.
    void VersionButton(std::function<void()> done);
    // Finds the store version in the record and shows the update alert when it is newer.
    void checkVersion(const QString &lookupText);
    // The store version of a record ("version": up to the next ","), or nothing.
    static std::optional<QString> storeVersionIn(const QString &lookupText);
    // Version texts compared part by part as integers ("1.10" is newer than "1.9").
    static bool isNewerVersion(const QString &storeVersion, const QString &localVersion);
    // The bundle's short version string.
    static QString bundleShortVersionString();
    static void setBundleShortVersionString(const QString &version);  // tests

    static constexpr int kStoreLookupTimeoutMs = 3000;
    static constexpr int kUpdateAlertTag = 20;
    AlertView *updateAlert() const { return m_updateAlert; }
    bool hasLaunched() const { return m_launched; }

signals:
    void launched();

private:
    void finishLaunching(const QVariantMap &launchOptions);

    QPointer<AlertView> m_updateAlert;
    bool m_launched = false;
};
