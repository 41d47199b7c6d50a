#pragma once
#include "Clock.h"
#include "CredentialStore.h"
#include "ImagePicker.h"
#include "Reachability.h"
#include "Ui.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

// Recording stand-ins for the platform's screens and kits.

class RecordingAlertPresenter : public AlertPresenter
{
public:
    struct Shown {
        QPointer<AlertView> alert;
        QString title, message;
        QStringList buttons;
        bool actionSheet;
    };
    void present(AlertView *a) override
    {
        shown.append({a, a->title(), a->message(), a->buttonTitles(), a->isActionSheet()});
    }
    void dismiss(AlertView *a) override { dismissed.append(a); }
    QList<Shown> shown;
    QList<QPointer<AlertView>> dismissed;
};

class RecordingShareKit : public ShareKit
{
public:
    void setShareTitle(const QString &t) override { titles << t; }
    void presentShareSheet(QObject *from, const ShareRequest &r) override
    {
        sheets.append(r);
        screens.append(from);
    }
    QStringList titles;
    QList<ShareRequest> sheets;
    QList<QPointer<QObject>> screens;
};

class RecordingAnalytics : public AnalyticsKit
{
public:
    void start(const QString &key, const QString &channel, const QString &version) override
    {
        starts << QStringList{key, channel, version};
    }
    void event(const QString &name) override { events << name; }
    void bindUser(const QString &id, const QString &platform) override { users << QStringList{id, platform}; }
    QList<QStringList> starts;
    QStringList events;
    QList<QStringList> users;
};

class RecordingScreenHost : public ScreenHost
{
public:
    QObject *currentViewController() override { return current; }
    QObject *visibleViewController() override { return visible; }
    void showLoginView() override { ++loginShown; }
    QPointer<QObject> current;
    QPointer<QObject> visible;
    int loginShown = 0;
};

class RecordingPushLink : public PushLinkControl
{
public:
    void setHost(const QString &h) override { calls << QStringLiteral("host:") + h; }
    void setPort(quint16 p) override { calls << QStringLiteral("port:%1").arg(p); }
    void setKey(const QString &k) override { calls << QStringLiteral("key:") + k; }
    void cutOffSocket() override { calls << QStringLiteral("cut"); }
    void socketConnectHost() override { calls << QStringLiteral("connect"); }
    QStringList calls;
};

// The network as a test sets it: reachable (the default) or not, for every
// host; counts the probes and keeps the host last asked about.
// Pickers that answer what the test set: whether each source is there, and the
// pictures the next pick hands over (cut to maxCount); every pick is recorded.
// With `deferred`, a pick waits until finish() (the picker still open).
class FakeImagePicker : public ImagePicker
{
public:
    bool isSourceTypeAvailable(Source source) override
    {
        return source == Camera ? cameraAvailable : libraryAvailable;
    }
    void pick(Source source, QObject *presenter, int maxCount, Completion done) override
    {
        picks.append({source, presenter, maxCount});
        pending = std::move(done);
        if (!deferred)
            finish();
    }
    // Closes the open picker, handing over the prepared pictures (none: cancelled).
    void finish()
    {
        if (!pending)
            return;
        QList<QImage> out = pictures;
        const int max = picks.isEmpty() ? 1 : picks.last().maxCount;
        if (out.size() > max)
            out = out.mid(0, max);
        auto done = std::exchange(pending, {});
        done(out);
    }
    struct Pick {
        Source source;
        QPointer<QObject> presenter;
        int maxCount;
    };
    bool cameraAvailable = false;
    bool libraryAvailable = true;
    bool deferred = false;
    QList<QImage> pictures;  // handed over by the next pick; empty: the user cancels
    QList<Pick> picks;
    Completion pending;
};

class FakeReachability : public Reachability
{
public:
    bool isInternetReachable() override
    {
        ++probes;
        return reachable;
    }
    bool isHostReachable(const QString &host) override
    {
        lastHost = host;
        return isInternetReachable();
    }
    bool reachable = true;
    int probes = 0;
    QString lastHost;
};
