#pragma once
#include "ScreenViews.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class ViewController;

// The storyboard "Main": screens by identifier (the class name, unless a
// registration says otherwise), the transitions (segues) between them, and the
// initial screen of the window.
//
// Each library registers its screens once at start-up (one function per
// library, all called from registerAllScreens in the composition root).
// A later registration under the same identifier replaces an earlier one (a
// test puts a stand-in in a screen's place so).
class Storyboard
{
public:
    static Storyboard &storyboardWithName(const QString &name);  // only "Main" exists
    static Storyboard &main();

    using Factory = std::function<ViewController *()>;

    // Registers a screen class under its class name (or identifier) with its
    // QML view in the given module path (see ScreenViews).
    template <typename T>
    void registerScreen(const char *modulePath, const QString &identifier = {})
    {
        const QString cls = QString::fromLatin1(T::staticMetaObject.className());
        ScreenViews::registerView(cls, QString::fromLatin1(modulePath));
        registerFactory(identifier.isEmpty() ? cls : identifier, [] { return new T; });
    }
    void registerFactory(const QString &identifier, Factory factory);

    // A new screen (awakeFromNib already called), or nullptr with a log line
    // when the identifier is unknown. The caller owns it until it is shown.
    ViewController *instantiateViewControllerWithIdentifier(const QString &identifier) const;
    // A new screen with its key properties set before it is shown, so a screen
    // opens a screen of another library by identifier without its header:
    //   showViewController(Storyboard::main().instantiate(
    //       "LKFourthTableViewController", {{"userid", author->authorid}}));
    // Each key names a property the screen declares (Q_PROPERTY); with an
    // unknown key or a value it does not take, nothing is made (nullptr, logged).
    ViewController *instantiate(const QString &identifier, const QVariantMap &properties = {}) const;
    bool contains(const QString &identifier) const;
    QStringList identifiers() const;

    // Transitions: from a screen of class sourceClass (or a subclass), the
    // segue named identifier makes the destination screen and shows
    // (push, or present when there is no navigation controller) or presents it.
    enum class SegueKind { Show, Present };
    struct Segue {
        QString destination;
        SegueKind kind = SegueKind::Show;
    };
    void registerSegue(const QString &sourceClass, const QString &identifier, const QString &destination,
                       SegueKind kind = SegueKind::Show);
    // The segue of a screen's class or of its nearest base class with one.
    const Segue *segueFor(const QMetaObject *sourceClass, const QString &identifier) const;

    // The initial screen of the window.
    void setInitialViewController(const QString &identifier) { m_initial = identifier; }
    ViewController *instantiateInitialViewController() const;

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, Segue> m_segues;  // "SourceClass/identifier"
    QString m_initial;
};
