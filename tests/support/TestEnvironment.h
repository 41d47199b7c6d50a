#pragma once
#include "Fakes.h"

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class CountingHttpTransport;
class UserDefaults;

// One test case's platform: fresh user defaults in a temporary folder, an
// in-memory credential store, a virtual clock, recording kits and screens, a
// fake network probe (reachable until a test says otherwise), the real HTTP
// transport counting what it sends and what has been handled, and test settings.
// Installed by the constructor, removed by the destructor.
class TestEnvironment
{
public:
    explicit TestEnvironment(const QJsonObject &settings = {});
    ~TestEnvironment();

    static QJsonObject testSettings();  // the test values of every setting

    QTemporaryDir dir;
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<MemoryCredentialStore> credentials;
    std::shared_ptr<RecordingAlertPresenter> alerts;
    std::shared_ptr<RecordingShareKit> share;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<RecordingScreenHost> screens;
    std::shared_ptr<RecordingPushLink> push;
    std::shared_ptr<FakeReachability> reachability;
    std::shared_ptr<FakeImagePicker> pickers;
    std::shared_ptr<CountingHttpTransport> http;
};

// Collects every log line written while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QStringList lines;
    bool contains(const QString &needle) const;

private:
    int m_id;
};
