#pragma once
#include <QObject>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// An alert or action sheet as the application builds it; an AlertPresenter shows it.
// Button indexes follow the platform's order: for an alert, the buttons in the
// order given; for an action sheet, the destructive button (if any) first, then
// the other buttons, the cancel button last.
class AlertView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    Q_PROPERTY(QStringList buttonTitles READ buttonTitles NOTIFY changed)
    Q_PROPERTY(bool actionSheet READ isActionSheet CONSTANT)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY changed)
public:
    enum Kind { Alert, ActionSheet };
    explicit AlertView(Kind kind = Alert, QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &t);
    QString message() const { return m_message; }
    void setMessage(const QString &m);
    QStringList buttonTitles() const { return m_buttons; }
    void setButtonTitles(const QStringList &buttons);
    // Action sheets: cancel and destructive titles (empty: none).
    void setCancelButtonTitle(const QString &t);
    QString cancelButtonTitle() const { return m_cancel; }
    void setDestructiveButtonTitle(const QString &t);
    QString destructiveButtonTitle() const { return m_destructive; }
    bool isActionSheet() const { return m_kind == ActionSheet; }
    double opacity() const { return m_opacity; }
    void setOpacity(double o);
    bool isVisible() const { return m_visible; }

    // Called with the index of the tapped button. Replaced on each use of a shared alert.
    void setHandler(std::function<void(int)> handler) { m_handler = std::move(handler); }

    Q_INVOKABLE void show();
    Q_INVOKABLE void dismissWithClickedButtonIndex(int index, bool animated = true);
    // The presenter (or a test) reports a tap.
    Q_INVOKABLE void clickButton(int index);

signals:
    void changed();
    void visibleChanged();
    void clicked(int index);

private:
    Kind m_kind;
    QString m_title, m_message, m_cancel, m_destructive;
    QStringList m_buttons;
    double m_opacity = 1.0;
    bool m_visible = false;
    std::function<void(int)> m_handler;
};

class AlertPresenter
{
public:
    virtual ~AlertPresenter() = default;
    virtual void present(AlertView *alert) = 0;
    virtual void dismiss(AlertView *alert) = 0;
};

// The sharing kit: share sheet with a title, a text, an image and a link per target.
struct ShareRequest {
    QString title;
    QString text;
    QString imageName;
    QStringList targets;                 // "qq", "qzone", "wxsession", "wxtimeline", "sina"
    QMap<QString, QString> links;        // per target; absent: the link given at set-up
};

class ShareKit
{
public:
    virtual ~ShareKit() = default;
    virtual void setShareTitle(const QString &title) = 0;
    virtual void presentShareSheet(QObject *fromScreen, const ShareRequest &request) = 0;

    // Set-up at launch: the kit's application key, the platforms' ids and
    // secrets with the link their shares carry, and the targets hidden when
    // their client application is not installed.
    virtual void setAppKey(const QString &appKey) {}
    virtual void setWXAppId(const QString &appId, const QString &appSecret, const QString &url) {}
    virtual void setQQData(const QString &appId, const QString &appKey, const QString &url) {}
    virtual void openNewSinaSSO(const QString &appKey, const QString &secret, const QString &redirectUrl) {}
    virtual void hideNotInstalledPlatforms(const QStringList &targets) {}
    // An address handed to the application: whether the kit handled it.
    virtual bool handleOpenURL(const QUrl &url) { return false; }
};

class AnalyticsKit
{
public:
    virtual ~AnalyticsKit() = default;
    virtual void start(const QString &appKey, const QString &channel, const QString &version) = 0;
    virtual void event(const QString &name) = 0;
    virtual void bindUser(const QString &userId, const QString &platform = {}) = 0;
};

// What the store needs of the screens: the screen in front, and the login screen.
class ScreenHost
{
public:
    virtual ~ScreenHost() = default;
    // getCurrentVC: the screen in front (the root screen of the key window when nothing else).
    virtual QObject *currentViewController() = 0;
    // parentController: the screen the user sees (the selected tab's top screen).
    virtual QObject *visibleViewController() = 0;
    // Presents the storyboard screen "LKLoginTableViewController" from the screen in front.
    virtual void showLoginView() = 0;
    virtual QString keyWindowLevel() const { return QStringLiteral("0"); }
};

// The push link as the store drives it: new host, port and key, cut, connect,
// and signing out.
class PushLinkControl
{
public:
    virtual ~PushLinkControl() = default;
    virtual void setHost(const QString &host) = 0;
    virtual void setPort(quint16 port) = 0;
    virtual void setKey(const QString &key) = 0;
    virtual void cutOffSocket() = 0;
    virtual void socketConnectHost() = 0;
    // The pupil signs out: the link greeted that pupil, so it is cut and
    // nothing of it runs for the next one (a link with waits of its own
    // cancels them and forgets the key).
    virtual void signOut() { cutOffSocket(); }
};
