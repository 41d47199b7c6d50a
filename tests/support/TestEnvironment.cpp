/*
 * Builds the platform for one test case. The constructor lays the caller's settings over fixed
 * test values and hands them to Settings. It then creates user defaults in the temporary folder
 * and installs every fake, along with the counting HTTP transport, into Platform. The destructor
 * resets Platform. LogCapture adds a Log sink that appends each line to its list, and removes that
 * sink by id when it is destroyed.
 */
#include "TestEnvironment.h"

#include "CountingHttpTransport.h"
#include "Log.h"
#include "Platform.h"
#include "Settings.h"
#include "UserDefaults.h"

// Both URLs point at the loopback host, so no test request can reach an outside server.
QJsonObject TestEnvironment::testSettings()
{
    return QJsonObject{
        {"serverUrl", "http://127.0.0.1:9/api"},
        {"appKey", "0123456789ABCDEF0123456789ABCDEF"},
        {"packagePassword", "test-package-password"},
        {"fileNameSalt", "testsalt"},
        {"downloadPageUrl", "http://127.0.0.1:9/download"},
        {"vendorIdentifier", ""},
    };
}

// The HTTP transport is the real QtHttpTransport wrapped in the counting one, so requests really
// go out and are also counted.
TestEnvironment::TestEnvironment(const QJsonObject &settings)
    : clock(std::make_shared<VirtualClock>()),
      credentials(std::make_shared<MemoryCredentialStore>()),
      alerts(std::make_shared<RecordingAlertPresenter>()),
      share(std::make_shared<RecordingShareKit>()),
      analytics(std::make_shared<RecordingAnalytics>()),
      screens(std::make_shared<RecordingScreenHost>()),
      push(std::make_shared<RecordingPushLink>()),
      reachability(std::make_shared<FakeReachability>()),
      pickers(std::make_shared<FakeImagePicker>()),
      http(std::make_shared<CountingHttpTransport>(std::make_shared<QtHttpTransport>()))
{
    QJsonObject values = testSettings();
    // Caller keys win one by one. For example, {"serverUrl": x} replaces the test URL,
    // {"picturesFolder": p} adds a key, and every other test value stays.
    for (auto it = settings.begin(); it != settings.end(); ++it)
        values.insert(it.key(), it.value());
    Settings::instance().setValues(values);
    // The file lives in this environment's own QTemporaryDir, so each test case starts with empty
    // defaults.
    defaults = std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("defaults.ini")));
    Platform::setClock(clock);
    Platform::setUserDefaults(defaults);
    Platform::setCredentials(credentials);
    Platform::setAlerts(alerts);
    Platform::setShareKit(share);
    Platform::setAnalytics(analytics);
    Platform::setScreens(screens);
    Platform::setPushLink(push);
    Platform::setReachability(reachability);
    Platform::setImagePicker(pickers);
    Platform::setHttp(http);
}

TestEnvironment::~TestEnvironment()
{
    // Resetting Platform keeps the next test case from finding this one's fakes installed.
    Platform::reset();
}

// The sink captures this, so lines go into this object until the destructor removes the sink by
// its id.
LogCapture::LogCapture()
    : m_id(Log::addSink([this](const QString &line) { lines << line; }))
{
}

LogCapture::~LogCapture()
{
    Log::removeSink(m_id);
}

bool LogCapture::contains(const QString &needle) const
{
    for (const QString &l : lines)
        if (l.contains(needle))
            return true;
    return false;
}
