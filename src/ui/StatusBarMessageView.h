#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The status-bar message view: one short text over the top of the window
// (the status bar's strip), for the progress and the outcome of something
// that goes on after its screen has closed (a post being sent). One shared
// instance for the run, usable from any screen; the window draws it above
// the screens (StatusBarMessageBar.qml, below the alerts).
//
// A progress text stays until another message or hide(); a success or error
// text stays kShowMs, then fades out over kFadeMs and is gone. The newest
// message replaces whatever was shown. Times run on the platform clock.
//
//   StatusBarMessageView::shared()->showProgress(QStringLiteral("正在发送..."));
//   ...
//   StatusBarMessageView::shared()->showSuccess(QStringLiteral("发布成功！"));
class StatusBarMessageView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the one shared instance is made in C++")
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    // On screen (fading included).
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    // Fading out, to be gone after kFadeMs.
    Q_PROPERTY(bool fading READ isFading NOTIFY changed)
    Q_PROPERTY(int fadeMs READ fadeMs CONSTANT)
public:
    enum Kind { Progress, Success, Error };
    Q_ENUM(Kind)

    static constexpr int kShowMs = 2000;
    static constexpr int kFadeMs = 400;

    explicit StatusBarMessageView(QObject *parent = nullptr);
    ~StatusBarMessageView() override;

    // The instance of the run (made on first use, on the main thread).
    static StatusBarMessageView *shared();

    QString text() const { return m_text; }
    Kind kind() const { return m_kind; }
    bool isShown() const { return m_shown; }
    bool isFading() const { return m_fading; }
    int fadeMs() const { return kFadeMs; }

    void showMessage(const QString &text, Kind kind);
    void showProgress(const QString &text) { showMessage(text, Progress); }
    void showSuccess(const QString &text) { showMessage(text, Success); }
    void showError(const QString &text) { showMessage(text, Error); }
    // Takes the message away at once.
    Q_INVOKABLE void hide();

signals:
    void changed();

private:
    // Runs fn after ms on the platform clock unless another message came first.
    void after(qint64 ms, void (StatusBarMessageView::*fn)());
    void startFading();
    void end();

    QString m_text;
    Kind m_kind = Progress;
    bool m_shown = false;
    bool m_fading = false;
    quint64 m_generation = 0;  // one more with every message and hide()
};
