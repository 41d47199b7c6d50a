#pragma once
#include <QDir>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class ViewController;

// What the tour knows while it runs: where the sample server answers, the
// source tree (sample files), and a scratch folder of its own.
struct TourContext {
    QString serverBase;  // "http://127.0.0.1:<port>", no slash at the end
    QDir sourceDir;      // the project's source tree
    QDir scratch;        // emptied when the tour ends
};

// How the tour shows one screen of the storyboard "Main".
//
// Every registered identifier is toured without an entry: it is made with
// Storyboard::main().instantiate(identifier) and shown the way it is shown in
// the application (a tab root by selecting its tab, a container presented,
// any other screen pushed from the tab in front). A screen needs an entry in
// tourScreens() only when that is not enough:
//
//   TourScreen("LKTuShuoTableViewController").withProperties({{"parentid", 2}}),
//   TourScreen("PageAppViewController")
//       .preparedBy(unpackSampleBook)
//       .configuredBy([](ViewController *vc, TourContext &c) { ... }),
//   TourScreen("LKLoginTableViewController").presented(),
//   TourScreen("LKFourthTableViewController").named("LKFourthTableViewController-page")
//       .withProperties({{"userid", "1002"}}).pushed(),
struct TourScreen {
    enum class Show { Auto, Push, Present };

    explicit TourScreen(const QString &identifier = {}) : identifier(identifier) {}
    // Key properties, set by Storyboard::instantiate before the screen is shown.
    TourScreen &withProperties(const QVariantMap &p) { properties = p; return *this; }
    // A step before the screen is made; it returns an error text, or empty.
    TourScreen &preparedBy(std::function<QString(TourContext &)> f) { prepare = std::move(f); return *this; }
    // Values set on the new screen before it is shown that are no properties.
    TourScreen &configuredBy(std::function<void(ViewController *, TourContext &)> f) { configure = std::move(f); return *this; }
    TourScreen &presented() { show = Show::Present; return *this; }
    TourScreen &pushed() { show = Show::Push; return *this; }
    // An empty screen by design: its own area may be drawn in one colour
    // (the window around it still may not).
    TourScreen &emptyByDesign() { mayBeEmpty = true; return *this; }
    // A screen that shows something only after a while (a web page loading):
    // grabbed once this says it is ready (or after 30 s, which fails).
    TourScreen &readyWhen(std::function<bool(ViewController *)> f) { ready = std::move(f); return *this; }
    // A further look of a screen that is toured already (a tab root opened as
    // a pupil's page, a tab signed in): its picture is <name>.png, and it is
    // shown after the screens toured by identifier.
    TourScreen &named(const QString &n) { name = n; return *this; }
    // A step after the screen has been grabbed (undoes what prepare did).
    TourScreen &finishedBy(std::function<void()> f) { finish = std::move(f); return *this; }
    // The name of its picture.
    QString shotName() const { return name.isEmpty() ? identifier : name; }

    QString identifier;
    QVariantMap properties;
    std::function<QString(TourContext &)> prepare;
    std::function<void(ViewController *, TourContext &)> configure;
    Show show = Show::Auto;
    bool mayBeEmpty = false;
    std::function<bool(ViewController *)> ready;
    QString name;
    std::function<void()> finish;
};

// The screens that need more than the default, by identifier.
QList<TourScreen> tourScreens();

// Registers the tour's demonstration screens (pieces that no screen of the
// application shows yet) with the storyboard "Main", after the libraries'
// screens (DemoScreens.cpp). Called once the sample server answers: the
// demonstrations show the sample pictures.
void registerDemonstrationScreens(const TourContext &context);
