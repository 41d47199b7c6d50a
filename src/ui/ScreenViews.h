#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <memory>

class QMetaObject;
class QQuickItem;
class ViewController;

// The QML views of the screens: class name -> the QML file named after the
// class with "View" appended, in the QML module of the screen's library
// ("qrc:/Kwendalor/App/LKFooViewController" -> "LKFooViewControllerView.qml"),
// so a view never shadows its controller's QML type.
// A screen without a view of its own uses the view of the nearest base class
// that has one. Views are made by the installed factory; without one (unit
// tests of controllers) a screen has no view and its life cycle still runs.
namespace ScreenViews {
// Registers the view of a class; module is the QML module's path ("Kwendalor/App").
void registerView(const QString &className, const QString &modulePath);
void registerViewUrl(const QString &className, const QUrl &url);
// The view of a class or of its nearest base class with one (empty: none).
QUrl urlFor(const QMetaObject *metaObject);
QUrl urlForClass(const QString &className);
// Every registered view (class name -> file), for the smoke test.
QMap<QString, QUrl> all();

class Factory
{
public:
    virtual ~Factory() = default;
    // Creates the view of controller from url; nullptr when it cannot be made.
    virtual QQuickItem *createView(ViewController *controller, const QUrl &url) = 0;
};
void setFactory(std::shared_ptr<Factory> factory);
Factory *factory();

// Module paths of the libraries' QML modules.
inline constexpr const char *kUiModule = "Kwendalor/Ui";
inline constexpr const char *kAppModule = "Kwendalor/App";
}
