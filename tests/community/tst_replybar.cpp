// The shared reply bar and its hosting: the one bar made once, the send rule,
// the sign-in gate, the picture-source sheet and the pickers (through the fake
// pickers), nothing handed to a host that has gone, the text kept between
// hosts, the hosting steps with the keyboard, the comment / reply-to-reply
// mode and its look when its screen comes back; then the bar in the real
// offscreen window (ScreenHarness): one item in the host's navigation view,
// typing, the buttons, the keyboard and a dragged list.
#include "ReplyBarTestHosts.h"
#include "ScreenHarness.h"

#include "AllScreens.h"
#include "InputFunctionView.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "Platform.h"
#include "QmlAlertPresenter.h"
#include "ReplyBarHost.h"
#include "ReplyMode.h"
#include "ReplyTarget.h"
#include "SignedIn.h"
#include "Storyboard.h"
#include "Window.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <latch>

namespace {
// W and H are the window's size, and every expected frame below is computed from them, so the
// expectations follow any change to Window::kWidth or kHeight.
constexpr qreal W = Window::kWidth;
constexpr qreal H = Window::kHeight;
// These are the bar's parts in the bar's own coordinates. The text view runs from x 45 to W-45,
// between the 30-wide picture button at 5 and the 30-wide send button at W-40. In reply-to-reply
// mode the picture button collapses and the text view starts at 5 with the same width.
const QRectF kPictureButton(5, 5, 30, 30);
const QRectF kTextView(45, 5, W - 90, 30);
const QRectF kTextViewReplying(5, 5, W - 90, 30);
const QRectF kSendButton(W - 40, 5, 30, 30);

// Every call goes through the shared accessor, so all tests work on one bar; init resets the state
// of it that the tests check.
InputFunctionView *bar()
{
    return InputFunctionView::shareinputView();
}

// Makes a 64x48 image filled with one colour. QImage equality compares pixels, so the colour lets
// a test tell the picture it offered apart from any other.
QImage photo(QColor colour = Qt::red)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Delivers pending deferred deletions now. A popped host is then already destroyed when the next
// check runs, and noCallToAHostThatHasGone relies on that to see its QPointer cleared.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window without QML (the screens' life cycle only) with a navigation
// controller, on the recording platform: the alerts, the login screen and the pickers.
struct Screens {
    // env is declared before window, so it is constructed before the window and destroyed after
    // it; its recorders (alerts, screens, pickers) are what the tests inspect.
    TestEnvironment env;
    Window window;
    NavigationController *nav;

    Screens()
    {
        // The navigation controller starts with a plain ViewController as its root, so the first
        // pushed host is never the root and can be popped.
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        // The window is made key here, and a bar made afterwards takes its superVC from the key
        // window's root, as theBarIsLaidOutForTheWindow checks.
        window.makeKeyAndVisible();
    }
    // Pushes without animation. The tests inspect the bar right after the call, so they rely on
    // the host's loading and appearing having run by then.
    template <class Host = ReplyBarTestHost>
    Host *push(const QString &name)
    {
        auto *host = new Host;
        // The name prefixes every entry the host adds to g_handed, for example "a:message:ab".
        host->name = name;
        nav->pushViewController(host, false);
        return host;
    }
    void pop()
    {
        nav->popViewControllerAnimated(false);
        flushDeletes();
    }
    // The picture-source sheet shown last.
    AlertView *sheet() const
    {
        // Walks the recorded alerts from newest to oldest and returns the first action sheet. It
        // skips plain alerts, such as the warning that can follow a sheet, and returns nullptr
        // when no sheet was shown.
        for (auto it = env.alerts->shown.crbegin(); it != env.alerts->shown.crend(); ++it)
            if (it->actionSheet)
                return it->alert;
        return nullptr;
    }
};

// A named item of the bar's view.
QQuickItem *barPart(const char *name)
{
    // Returns nullptr when the bar has no item, so callers must have a window that built it.
    QQuickItem *item = bar()->item();
    return item ? item->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
}

// Maps the item's own rectangle into scene coordinates, so positions compare the same whichever
// parent the bar's item sits in.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Rounds to whole pixels, because QTest mouse events take a QPoint.
QPoint centreOf(const QQuickItem *item)
{
    return sceneRect(item).center().toPoint();
}
}

// QtTest runs initTestCase first, then the test functions in declaration order, so
// theBarIsMadeOnceWhenCallsRace is the first test to ask for the shared bar; init skips its reset
// for that one test so the main thread does not make the bar before the threads race.
class TestReplyBar : public QObject
{
    Q_OBJECT

private slots:
    // First, before anything else makes the bar: calls from three threads at
    // once get one bar, which belongs to the main thread.
    void theBarIsMadeOnceWhenCallsRace()
    {
        // The count of 3 covers the two worker threads and the main thread. Each blocks in
        // arrive_and_wait until all three have arrived, so the three calls to the accessor start
        // together.
        std::latch start(3);
        // Each worker writes only its own slot. The main thread reads the slots only after wait()
        // has returned for both threads.
        InputFunctionView *seen[2] = {nullptr, nullptr};
        auto ask = [&](int i) {
            start.arrive_and_wait();
            seen[i] = InputFunctionView::shareinputView();
        };
        std::unique_ptr<QThread> a(QThread::create(ask, 0));
        std::unique_ptr<QThread> b(QThread::create(ask, 1));
        a->start();
        b->start();
        start.arrive_and_wait();
        InputFunctionView *mine = InputFunctionView::shareinputView();
        // A five-second limit makes a deadlock in the accessor fail the test instead of hanging
        // it.
        QVERIFY(a->wait(5000));
        QVERIFY(b->wait(5000));
        QVERIFY(mine);
        QCOMPARE(seen[0], mine);
        QCOMPARE(seen[1], mine);
        // Whichever thread won, the bar must have main-thread affinity, not the affinity of a
        // worker that may have made it.
        QCOMPARE(mine->thread(), QCoreApplication::instance()->thread());
        // A later call returns the same object, so the bar is not remade after the race.
        QCOMPARE(InputFunctionView::shareinputView(), mine);
    }

    void initTestCase()
    {
        registerAllScreens();
        Storyboard &board = Storyboard::main();
        // ReplyBarTestHost is registered under this storyboard identifier. ReplyModeTestHost gets
        // a factory instead, so ScreenHarness::push can build it from the name
        // "ReplyModeTestHost".
        board.registerScreen<ReplyBarTestHost>("Kwendalor/CommunityTests");
        // The detail host uses the view of the plain test host.
        board.registerFactory(QStringLiteral("ReplyModeTestHost"), [] { return new ReplyModeTestHost; });
        // Any QML warning raised in a harness window fails the test.
        ScreenHarness::failOnQmlWarnings();
    }

    // The shared bar as it is made: no text, no placeholder, shown, at the bottom.
    void init()
    {
        // Hosts record what they receive in g_handed; clearing it keeps each test's comparisons to
        // its own entries.
        g_handed.clear();
        if (QTest::currentTestFunction() == QByteArrayLiteral("theBarIsMadeOnceWhenCallsRace"))
            return;  // the race makes it
        // The bar outlives each test, so everything the tests compare is reset here: text,
        // placeholder, hidden flag, frames, position and delegate.
        InputFunctionView *b = bar();
        b->TextViewInput()->setText({});
        b->placeholderLabel()->setText({});
        b->setHidden(false);
        b->setStandardFrames();
        b->moveAboveKeyboard(b->screenSize().height(), 0);
        // No delegate remains from the last test; the first push of each test sets a new one.
        b->setDelegate(nullptr);
    }

    // ---- the bar's rules --------------------------------------------------------------------

    void theBarIsLaidOutForTheWindow()
    {
        // Screens comes first because made takes its superVC from the key window's root, which
        // must already exist.
        Screens s;
        // A private bar is used, not the shared one, so the frames are those of a fresh bar. H-40
        // puts its 40-high frame flush with the window's bottom.
        InputFunctionView made(nullptr);
        QCOMPARE(made.frame(), QRectF(0, H - 40, W, 40));
        QCOMPARE(made.btnSendMessage()->frame(), kSendButton);
        QCOMPARE(made.btnSendMessage()->text(), QStringLiteral("发送"));
        QCOMPARE(made.btnChangeVoiceState()->frame(), kPictureButton);
        QCOMPARE(made.placeholderLabel()->frame(), kTextView);
        QCOMPARE(made.placeholderLabel()->text(), QString());
        QCOMPARE(made.TextViewInput()->frame(), kTextView);
        // The pickers come from the key window's root screen.
        QCOMPARE(made.superVC(), s.window.rootViewController());
    }

    void sendRule_data()
    {
        // Each row gives the text typed and the text the host must receive. Each group of three
        // consecutive ASCII spaces is dropped, so four spaces leave one, six leave none and seven
        // leave one. Shorter runs stay, as do runs broken by a line break, and tabs, line breaks,
        // U+3000 and U+00A0 never count as blanks.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("handed");
        QTest::newRow("letter, three blanks, letter") << "a   b" << "ab";
        QTest::newRow("four blanks become one") << "a    b" << "a b";
        QTest::newRow("two blanks stay") << "a  b" << "a  b";
        QTest::newRow("exactly three blanks") << "   " << "";
        QTest::newRow("six blanks") << "      " << "";
        QTest::newRow("seven blanks leave one") << "       " << " ";
        QTest::newRow("runs apart") << "你   好   吗" << "你好吗";
        QTest::newRow("single blanks at the ends stay") << " a " << " a ";
        QTest::newRow("line breaks and tabs stay") << "a\n\tb\r\n" << "a\n\tb\r\n";
        QTest::newRow("three blanks on each side of a line break") << "   \n   " << "\n";
        QTest::newRow("blanks cut by a line break stay") << "  \n " << "  \n ";
        QTest::newRow("other white space stays") << "a\u3000\u3000\u3000b\u00a0\u00a0\u00a0c" << "a\u3000\u3000\u3000b\u00a0\u00a0\u00a0c";
        // Even empty text is handed over, as an empty message.
        QTest::newRow("\"\" handed over") << "" << "";
    }
    void sendRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, handed);
        Screens s;
        // The test signs in first; signed out, sendMessage would show the login screen instead
        // (see signInGate).
        signIn();
        s.push("a");
        // textViewDidChange stands for the user typing and records a "changed" entry, which is
        // cleared so only the send shows below.
        bar()->textViewDidChange(typed);
        g_handed.clear();

        bar()->sendMessage();
        // Each entry is host name, kind and payload; here the payload is the text after the blank
        // rule.
        QCOMPARE(g_handed, QStringList{"a:message:" + handed});
        // The bar neither clears its text nor blocks a second tap.
        QCOMPARE(bar()->TextViewInput()->text(), typed);
        // A second send hands the same text over again, making two entries.
        bar()->sendMessage();
        QCOMPARE(g_handed.size(), 2);
    }

    void theTextChangesThePupilMakesAreForwarded()
    {
        Screens s;
        s.push("a");
        // Each change reaches the delegate with the whole current text, not just the added
        // characters.
        bar()->textViewDidChange("你");
        bar()->textViewDidChange("你好");
        QCOMPARE(g_handed, QStringList({"a:changed:你", "a:changed:你好"}));
        // A host that sets the text itself hears nothing.
        bar()->TextViewInput()->setText({});
        QCOMPARE(g_handed.size(), 2);
    }

    void signInGate_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::newRow("send button") << false;
        QTest::newRow("picture button") << true;
    }
    void signInGate()
    {
        QFETCH(bool, picture);
        Screens s;
        // With a camera and a queued picture, a passed gate would show a sheet, a picker and a
        // handed picture; the checks below see none of these.
        s.env.pickers->cameraAvailable = true;
        s.env.pickers->pictures = {photo()};
        s.push("a");
        bar()->textViewDidChange("写了一半");
        g_handed.clear();

        // No signIn was called here, so either button must stop at the login screen.
        picture ? bar()->sendImage() : bar()->sendMessage();
        QCOMPARE(s.env.screens->loginShown, 1);
        QVERIFY(s.env.alerts->shown.isEmpty());  // no sheet
        QVERIFY(s.env.pickers->picks.isEmpty());
        QVERIFY(g_handed.isEmpty());
        // The half-typed text is left in the field.
        QCOMPARE(bar()->TextViewInput()->text(), QStringLiteral("写了一半"));
    }

    void pictureSheet_data()
    {
        // button is the sheet index: 0 opens the camera, 1 opens the library, and 2 is the cancel
        // button that follows them.
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("camera");
        QTest::addColumn<bool>("library");
        QTest::addColumn<bool>("pickerCancelled");
        // pickedFrom is the source the picker is opened with, as an int of ImagePicker's enum.
        QTest::addColumn<int>("pickedFrom");  // -1: no picker
        QTest::addColumn<bool>("alert");
        QTest::addColumn<bool>("handed");
        QTest::newRow("camera") << 0 << true << true << false << int(ImagePicker::Camera) << false << true;
        // With no camera, the camera button shows the warning alert and opens no picker. With no
        // library, the library button shows no warning and opens no picker either.
        QTest::newRow("camera missing") << 0 << false << true << false << -1 << true << false;
        QTest::newRow("camera picker cancelled") << 0 << true << true << true << int(ImagePicker::Camera) << false << false;
        QTest::newRow("photo library") << 1 << false << true << false << int(ImagePicker::PhotoLibrary) << false << true;
        QTest::newRow("photo library missing") << 1 << true << false << false << -1 << false << false;
        QTest::newRow("library picker cancelled") << 1 << true << true << true << int(ImagePicker::PhotoLibrary) << false << false;
        QTest::newRow("sheet cancelled") << 2 << true << true << false << -1 << false << false;
    }
    void pictureSheet()
    {
        QFETCH(int, button);
        QFETCH(bool, camera);
        QFETCH(bool, library);
        QFETCH(bool, pickerCancelled);
        QFETCH(int, pickedFrom);
        QFETCH(bool, alert);
        QFETCH(bool, handed);
        Screens s;
        signIn();
        auto *host = s.push("a");
        s.env.pickers->cameraAvailable = camera;
        s.env.pickers->libraryAvailable = library;
        const QImage picked = photo(Qt::blue);
        // With no pictures queued, the fake picker returns none, which is the cancelled case.
        if (!pickerCancelled)
            s.env.pickers->pictures = {picked};
        // The spy is attached before sendImage so it counts the focus release that the tap causes.
        QSignalSpy resigned(bar(), &InputFunctionView::resignFirstResponderRequested);

        bar()->sendImage();
        // The bar asks its text view to drop focus before the sheet opens, once per tap.
        QCOMPARE(resigned.count(), 1);  // the text view gives up the keyboard
        QCOMPARE(s.env.alerts->shown.size(), 1);
        const RecordingAlertPresenter::Shown sheet = s.env.alerts->shown.first();
        QVERIFY(sheet.actionSheet);
        QCOMPARE(sheet.title, QStringLiteral("选择图片来源"));
        QCOMPARE(sheet.buttons, QStringList({"打开照相机", "打开手机相册"}));
        QCOMPARE(sheet.alert->cancelButtonTitle(), QStringLiteral("取消"));

        sheet.alert->clickButton(button);
        if (alert) {
            // The second alert is the warning that follows the sheet when the camera is missing.
            QCOMPARE(s.env.alerts->shown.size(), 2);
            const RecordingAlertPresenter::Shown shown = s.env.alerts->shown.last();
            QVERIFY(!shown.actionSheet);
            QCOMPARE(shown.title, QStringLiteral("警告"));
            QCOMPARE(shown.message, QStringLiteral("你的设备没有照相功能"));
            QCOMPARE(shown.buttons, QStringList{"确定"});
        } else {
            QCOMPARE(s.env.alerts->shown.size(), 1);
        }
        if (pickedFrom < 0) {
            QVERIFY(s.env.pickers->picks.isEmpty());
        } else {
            QCOMPARE(s.env.pickers->picks.size(), 1);
            const FakeImagePicker::Pick pick = s.env.pickers->picks.first();
            QCOMPARE(int(pick.source), pickedFrom);
            // The picker is opened for one picture and presented from the window's root view
            // controller, which is the bar's superVC.
            QCOMPARE(pick.maxCount, 1);
            QCOMPARE(pick.presenter.data(), s.window.rootViewController());
        }
        QCOMPARE(g_handed, handed ? QStringList{"a:picture"} : QStringList{});
        // Pixel equality checks that the host got the blue picture that was offered.
        if (handed)
            QCOMPARE(host->pictures.first(), picked);
    }

    // The picture reaches the host once the picker has closed, not before.
    void thePictureIsHandedOverAfterThePickerHasClosed()
    {
        Screens s;
        signIn();
        s.push("a");
        // deferred makes the fake picker hold its result until finish() is called.
        s.env.pickers->deferred = true;
        s.env.pickers->pictures = {photo()};
        bar()->sendImage();
        // Index 1 is the library, which the fake offers by default, since picks grows to 1.
        s.sheet()->clickButton(1);
        QCOMPARE(s.env.pickers->picks.size(), 1);
        QVERIFY(g_handed.isEmpty());  // the picker is still open
        // Only finishing the picker lets the picture through to the host.
        s.env.pickers->finish();
        QCOMPARE(g_handed, QStringList{"a:picture"});
    }

    // A host that has gone is never called: not when its picker finishes, not
    // by the buttons; a host that takes the bar meanwhile gets only its own.
    void noCallToAHostThatHasGone_data()
    {
        QTest::addColumn<bool>("anotherHost");
        QTest::newRow("nobody took the bar") << false;
        QTest::newRow("another host took the bar") << true;
    }
    void noCallToAHostThatHasGone()
    {
        QFETCH(bool, anotherHost);
        Screens s;
        signIn();
        // A QPointer is used so the host's destruction on pop shows up as a null pointer.
        QPointer<ReplyBarTestHost> a = s.push("a");
        s.env.pickers->deferred = true;
        s.env.pickers->pictures = {photo()};
        bar()->sendImage();
        s.sheet()->clickButton(1);

        // The host is popped while its picker is still open. The pop flushes deletions, so the
        // host is destroyed before the picker finishes.
        s.pop();
        QVERIFY(!a);
        // Here another host takes the bar before the picker returns. The picture must not reach it
        // either, since it never asked for one.
        if (anotherHost)
            s.push("b");
        s.env.pickers->finish();
        QVERIFY(g_handed.isEmpty());

        bar()->textViewDidChange("x");
        bar()->sendMessage();
        // With no host, typing and sending reach nobody and the bar holds no delegate. With b, b
        // gets both the change and the message.
        QCOMPARE(g_handed, anotherHost ? QStringList({"b:changed:x", "b:message:x"}) : QStringList{});
        if (!anotherHost)
            QVERIFY(!bar()->delegate());
    }

    // The typed text goes with the bar from host to host, and each host that
    // appears becomes the bar's delegate again.
    void theTextStaysWhenTheBarMovesBetweenHosts()
    {
        Screens s;
        signIn();
        auto *a = s.push("a");
        bar()->textViewDidChange("给张三的回复");
        auto *b = s.push("b");
        // b becomes the delegate when it appears and finds a's text still in the field; sending
        // now reaches b only.
        QCOMPARE(bar()->delegate(), b);
        QCOMPARE(bar()->TextViewInput()->text(), QStringLiteral("给张三的回复"));
        g_handed.clear();
        bar()->sendMessage();
        QCOMPARE(g_handed, QStringList{"b:message:给张三的回复"});

        s.pop();
        // Popping b hands the bar back to a, with the text unchanged.
        QCOMPARE(bar()->delegate(), a);
        QCOMPARE(bar()->TextViewInput()->text(), QStringLiteral("给张三的回复"));
        bar()->sendMessage();
        QCOMPARE(g_handed.last(), QStringLiteral("a:message:给张三的回复"));
    }

    // ---- hosting ---------------------------------------------------------------------------------

    void hostingSteps()
    {
        Screens s;
        auto *a = new ReplyBarTestHost;
        // The placeholder is set before the push, so the bar shows the host's placeholder once the
        // host takes the bar.
        a->placeholder = QStringLiteral("说点什么吧...");
        // Before loading, the host has not taken the bar and its inset is 0. After appearing, the
        // inset equals the bar's height of 40.
        QCOMPARE(a->replyBar()->contentInsetBottom(), 0.0);
        s.nav->pushViewController(a, false);
        // Taken on loading, shown and following the keyboard on appearing.
        QCOMPARE(a->replyBar()->IFView(), bar());
        QCOMPARE(bar()->delegate(), a);
        // The bar sits in the navigation controller's view rather than the host's, which is why
        // one item stays on screen across pushes in theBarIsOneItemInTheHostsNavigationView.
        QCOMPARE(bar()->superview(), s.nav);
        QCOMPARE(bar()->placeholderLabel()->text(), QStringLiteral("说点什么吧..."));
        QCOMPARE(a->replyBar()->contentInsetBottom(), 40.0);
        QVERIFY(!bar()->isHidden());
        QVERIFY(a->replyBar()->isFollowingKeyboard());

        // Leaving: editing ends, the bar hides and no longer follows the keyboard.
        QSignalSpy resigned(bar(), &InputFunctionView::resignFirstResponderRequested);
        // Covering a with a plain ViewController counts as leaving. a's disappearing resigns the
        // keyboard once, hides the bar and stops following keyboard changes.
        s.nav->pushViewController(new ViewController, false);
        QCOMPARE(resigned.count(), 1);
        QVERIFY(bar()->isHidden());
        QVERIFY(!a->replyBar()->isFollowingKeyboard());
        // A plain host leaves the placeholder as it is; the reply-mode host blanks it when it
        // leaves (see theModesLookAfterComingBack).
        QCOMPARE(bar()->placeholderLabel()->text(), QStringLiteral("说点什么吧..."));  // a plain host keeps it

        s.pop();
        QVERIFY(!bar()->isHidden());
        QVERIFY(a->replyBar()->isFollowingKeyboard());
        // endEditing resigns the keyboard through the same signal, bringing the count to 2.
        a->replyBar()->endEditing();  // the list is dragged
        QCOMPARE(resigned.count(), 2);
    }

    // A screen that leaves after another has taken the shared bar (its
    // disappearing comes late) leaves the bar as the new screen set it.
    void aLateLeaverLeavesTheBarAlone()
    {
        Screens s;
        auto *a = s.push("a");
        // A second Screens gives a second window. b takes the bar after a, and the test then calls
        // a's disappearing by hand to simulate it arriving late.
        Screens other;
        auto *b = other.push("b");
        QCOMPARE(bar()->delegate(), b);
        QVERIFY(!bar()->isHidden());
        bar()->textViewDidChange("给李四的回复");

        // a is no longer the delegate, so its disappearing changes nothing: b stays delegate, the
        // bar stays shown with its text, and only a stops following the keyboard.
        a->replyBar()->disappear();
        QCOMPARE(bar()->delegate(), b);
        QVERIFY(!bar()->isHidden());
        QCOMPARE(bar()->TextViewInput()->text(), QStringLiteral("给李四的回复"));
        QVERIFY(b->replyBar()->isFollowingKeyboard());
        QVERIFY(!a->replyBar()->isFollowingKeyboard());
    }

    // A host that takes the bar while on screen (after a load) shows it at once.
    void takingTheBarOnScreenShowsIt()
    {
        Screens s;
        s.push("a");
        auto *late = new ReplyBarTestHost;
        late->name = "late";
        // With takesOnLoad false the host is pushed without taking the bar, so the previous host's
        // leaving leaves the bar hidden.
        late->takesOnLoad = false;
        s.nav->pushViewController(late, false);
        QVERIFY(bar()->isHidden());  // hidden by the host that left
        // take() while already on screen makes the host the delegate and shows the bar at once,
        // because its appearing has already passed.
        late->replyBar()->take();
        QVERIFY(!bar()->isHidden());
        QCOMPARE(bar()->delegate(), late);
        QVERIFY(late->replyBar()->isFollowingKeyboard());
    }

    void keyboardMovesTheBar_data()
    {
        // Each row gives the keyboard's end frame, whether it is shown, and the bar's expected
        // top. A shown 258-high keyboard starts at H-258, so the 40-high bar's top is H-258-40. A
        // hidden keyboard, an empty frame or a frame starting below H all put the bar back at
        // H-40.
        QTest::addColumn<QRectF>("endFrame");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<qreal>("barY");
        QTest::newRow("keyboard shown") << QRectF(0, H - 258, W, 258) << true << H - 258 - 40;
        QTest::newRow("smaller keyboard") << QRectF(0, H - 216, W, 216) << true << H - 216 - 40;
        QTest::newRow("keyboard hidden") << QRectF(0, H - 258, W, 258) << false << H - 40;
        QTest::newRow("keyboard of unknown size") << QRectF() << true << H - 40;
        QTest::newRow("end frame below the bottom") << QRectF(0, H + 10, W, 258) << true << H - 40;
    }
    void keyboardMovesTheBar()
    {
        QFETCH(QRectF, endFrame);
        QFETCH(bool, shown);
        QFETCH(qreal, barY);
        Screens s;
        s.push("a");
        // A 300-high keyboard first puts the bar's top at H-300-40 = H-340 and records the 250 ms
        // duration.
        bar()->keyboardChange(QRectF(0, H - 300, W, 300), true, 250);
        QCOMPARE(bar()->frame(), QRectF(0, H - 340, W, 40));
        QCOMPARE(bar()->animationDuration(), 250);

        bar()->keyboardChange(endFrame, shown, 250);
        QCOMPARE(bar()->frame(), QRectF(0, barY, W, 40));

        // Leaving ends editing: the bar goes back to the bottom and no longer follows.
        s.nav->pushViewController(new ViewController, false);
        // After leaving, the bar is back at H-40 and a later keyboard change no longer moves it.
        QCOMPARE(bar()->frame(), QRectF(0, H - 40, W, 40));
        bar()->keyboardChange(QRectF(0, H - 258, W, 258), true, 250);
        QCOMPARE(bar()->frame(), QRectF(0, H - 40, W, 40));
    }

    // ---- comment mode and reply-to-reply mode ----------------------------------------------------

    void replyToReplyModeAndBack()
    {
        Screens s;
        // signIn(7) signs in a user whose id differs from the target's id 42, so the reply is
        // accepted (see replyingToOneselfIsRefused).
        signIn(7);
        auto *d = s.push<ReplyModeTestHost>("detail");
        // The detail host starts in comment mode, replying to the parent p1.
        QVERIFY(!d->mode->discuss());
        QCOMPARE(d->mode->replyParent(), QStringLiteral("p1"));
        QCOMPARE(bar()->placeholderLabel()->text(), QStringLiteral("说点什么吧..."));

        // post() broadcasts the target, and the detail switches to reply-to-reply mode with the
        // name, id and parent taken from it.
        ReplyTarget{"张三", "42", "r9"}.post();
        QVERIFY(d->mode->discuss());
        QCOMPARE(d->mode->replyname(), QStringLiteral("张三"));
        QCOMPARE(d->mode->replyid(), QStringLiteral("42"));
        QCOMPARE(d->mode->replyParent(), QStringLiteral("r9"));
        QCOMPARE(bar()->placeholderLabel()->text(), QStringLiteral("回复张三："));
        // The mode change animates over 200 ms. The picture button collapses to an empty rect, and
        // the text view and placeholder move to x 5, while the send button stays where it is.
        QCOMPARE(bar()->animationDuration(), 200);
        QCOMPARE(bar()->btnChangeVoiceState()->frame(), QRectF(0, 0, 0, 0));
        QCOMPARE(bar()->TextViewInput()->frame(), kTextViewReplying);
        QCOMPARE(bar()->placeholderLabel()->frame(), kTextViewReplying);
        QCOMPARE(bar()->btnSendMessage()->frame(), kSendButton);

        // Another person in the same mode: a new target, the same layout.
        NotificationCenter::defaultCenter().post("replytoreply", ReplyTarget{"李四", "43", "r10"}.toVariantMap());
        QCOMPARE(d->mode->replyid(), QStringLiteral("43"));
        QCOMPARE(d->mode->replyParent(), QStringLiteral("r10"));
        QCOMPARE(bar()->placeholderLabel()->text(), QStringLiteral("回复李四："));
        QCOMPARE(bar()->TextViewInput()->frame(), kTextViewReplying);

        // This notification carries no payload and returns the host to comment mode: parent p1,
        // the comment placeholder and the standard frames.
        NotificationCenter::defaultCenter().post("replyPicNoti", QVariant());
        QVERIFY(!d->mode->discuss());
        QCOMPARE(d->mode->replyParent(), QStringLiteral("p1"));
        QCOMPARE(bar()->placeholderLabel()->text(), QStringLiteral("说点什么吧..."));
        QCOMPARE(bar()->btnChangeVoiceState()->frame(), kPictureButton);
        QCOMPARE(bar()->TextViewInput()->frame(), kTextView);
        QCOMPARE(bar()->placeholderLabel()->frame(), kTextView);
    }

    void replyingToOneselfIsRefused_data()
    {
        // An undefined id means the test does not sign in. Both own-id rows hold 42, once as a
        // number and once as text, and both are refused against the target's id "42".
        QTest::addColumn<QJsonValue>("userId");  // undefined: signed out
        QTest::addColumn<bool>("accepted");
        QTest::newRow("own id as a number") << QJsonValue(42) << false;
        QTest::newRow("own id as text") << QJsonValue("42") << false;
        QTest::newRow("someone else") << QJsonValue(7) << true;
        QTest::newRow("signed out") << QJsonValue(QJsonValue::Undefined) << true;
    }
    void replyingToOneselfIsRefused()
    {
        QFETCH(QJsonValue, userId);
        QFETCH(bool, accepted);
        Screens s;
        if (!userId.isUndefined())
            signIn(userId);
        auto *d = s.push<ReplyModeTestHost>("detail");
        // LogCapture collects the log within this scope. A refusal logs its message and leaves the
        // mode, layout and placeholder as they were.
        LogCapture log;
        ReplyTarget{"小明", "42", "r9"}.post();
        QCOMPARE(d->mode->discuss(), accepted);
        QCOMPARE(log.contains("不能回复自己的"), !accepted);
        QCOMPARE(bar()->btnChangeVoiceState()->frame(), accepted ? QRectF(0, 0, 0, 0) : kPictureButton);
        QCOMPARE(bar()->placeholderLabel()->text(), accepted ? QStringLiteral("回复小明：") : QStringLiteral("说点什么吧..."));
    }

    void placeholderWhileTyping_data()
    {
        QTest::addColumn<bool>("replying");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("comment mode, empty") << false << "" << "说点什么吧...";
        QTest::newRow("comment mode, text") << false << "好" << "";
        QTest::newRow("reply-to-reply mode, empty") << true << "" << "回复张三：";
        QTest::newRow("reply-to-reply mode, text") << true << "好" << "";
    }
    void placeholderWhileTyping()
    {
        QFETCH(bool, replying);
        QFETCH(QString, typed);
        QFETCH(QString, placeholder);
        Screens s;
        s.push<ReplyModeTestHost>("detail");
        if (replying)
            ReplyTarget{"张三", "42", "r9"}.post();
        // A draft is typed first, then the row's text. This shows the placeholder follows the
        // current text: blank while anything is typed, and the mode's placeholder again once the
        // field is empty.
        bar()->textViewDidChange("草稿");
        bar()->textViewDidChange(typed);
        QCOMPARE(bar()->placeholderLabel()->text(), placeholder);
    }

    // The detail screen in front again keeps its mode and the bar shows that
    // mode's layout and placeholder; a plain host in between shows the
    // standard frames, and the detail hears no notification while covered.
    void theModesLookAfterComingBack_data()
    {
        QTest::addColumn<bool>("replying");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QRectF>("pictureButton");
        QTest::addColumn<QRectF>("textView");
        QTest::newRow("comment mode") << false << "" << "说点什么吧..." << kPictureButton << kTextView;
        QTest::newRow("reply-to-reply mode") << true << "" << "回复张三：" << QRectF(0, 0, 0, 0) << kTextViewReplying;
        QTest::newRow("reply-to-reply mode with text") << true << "还没写完" << "" << QRectF(0, 0, 0, 0) << kTextViewReplying;
    }
    void theModesLookAfterComingBack()
    {
        QFETCH(bool, replying);
        QFETCH(QString, typed);
        QFETCH(QString, placeholder);
        QFETCH(QRectF, pictureButton);
        QFETCH(QRectF, textView);
        Screens s;
        auto *d = s.push<ReplyModeTestHost>("detail");
        if (replying)
            ReplyTarget{"张三", "42", "r9"}.post();
        if (!typed.isEmpty())
            bar()->textViewDidChange(typed);

        // The plain chat host gets the standard frames. Its placeholder is empty because the
        // detail blanked it when leaving and the chat host sets none.
        auto *chat = s.push("chat");
        QCOMPARE(bar()->delegate(), chat);
        QCOMPARE(bar()->btnChangeVoiceState()->frame(), kPictureButton);
        QCOMPARE(bar()->TextViewInput()->frame(), kTextView);
        QCOMPARE(bar()->placeholderLabel()->text(), QString());  // blanked by the detail as it left
        // This target is posted while the detail is covered, and the checks after the pop show its
        // mode and name are unchanged.
        ReplyTarget{"王五", "44", "r11"}.post();                   // the covered detail does not hear it

        s.pop();
        QCOMPARE(d->mode->discuss(), replying);
        QCOMPARE(d->mode->replyname(), replying ? QStringLiteral("张三") : QString());
        QCOMPARE(bar()->delegate(), d);
        // Coming back restores the mode's layout with duration 0, so everything is in place
        // without animating.
        QCOMPARE(bar()->animationDuration(), 0);  // at once
        QCOMPARE(bar()->placeholderLabel()->text(), placeholder);
        QCOMPARE(bar()->btnChangeVoiceState()->frame(), pictureButton);
        QCOMPARE(bar()->TextViewInput()->frame(), textView);
        QCOMPARE(bar()->placeholderLabel()->frame(), textView);
        QCOMPARE(bar()->TextViewInput()->text(), typed);
    }

    // ---- the bar in the window -------------------------------------------------------------------

    void theBarIsOneItemInTheHostsNavigationView()
    {
        // ScreenHarness gives a real offscreen QML window, and waitForView waits until the host's
        // view is loaded.
        ScreenHarness h;
        auto *d = h.push<ReplyModeTestHost>("ReplyModeTestHost");
        QVERIFY(d);
        QVERIFY(h.waitForView(d));
        QQuickItem *item = bar()->item();
        QVERIFY(item);
        // The bar's item is parented to the navigation view and spans the window's bottom 40
        // points.
        QCOMPARE(item->parentItem(), h.navigation()->viewIfLoaded());
        QVERIFY(item->isVisible());
        QCOMPARE(sceneRect(item), QRectF(0, H - 40, W, 40));
        // The label's text sits in a child item of the placeholderLabel part.
        auto *label = barPart("placeholderLabel")->findChild<QQuickItem *>();
        QCOMPARE(label->property("text").toString(), QStringLiteral("说点什么吧..."));
        QVERIFY(label->isVisible());

        auto *other = h.push<ReplyBarTestHost>("ReplyBarTestHost");
        QVERIFY(h.waitForView(other));
        QCOMPARE(bar()->item(), item);
        QVERIFY(item->isVisible());
        // Exactly one text view item exists after a second host is pushed, so hosts share one
        // item.
        QCOMPARE(h.quickWindow()->findChildren<QQuickItem *>("replyBarTextView").size(), 1);
        h.pop();
        QVERIFY(item->isVisible());
        QCOMPARE(bar()->item(), item);
    }

    void typingAndTheButtonsInTheWindow()
    {
        ScreenHarness h;
        signIn();
        auto *d = h.push<ReplyModeTestHost>("ReplyModeTestHost");
        QVERIFY(h.waitForView(d));
        auto *textView = qobject_cast<QQuickItem *>(barPart("replyBarTextView"));
        QVERIFY(textView);
        // A click gives the field focus; QTRY waits for the focus to arrive through the event
        // loop.
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, Qt::NoModifier, centreOf(textView));
        QTRY_VERIFY(textView->hasActiveFocus());
        // Each key click changes the text once, so the host hears three changes, each with the
        // full text so far.
        for (char c : {'a', 'b', 'c'})
            QTest::keyClick(h.quickWindow(), c);
        QCOMPARE(bar()->TextViewInput()->text(), QStringLiteral("abc"));
        QCOMPARE(g_handed, QStringList({"detail:changed:a", "detail:changed:ab", "detail:changed:abc"}));
        // The placeholder is hidden as soon as the field holds text.
        QVERIFY(!barPart("placeholderLabel")->isVisible());

        g_handed.clear();
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, Qt::NoModifier, centreOf(barPart("sendButton")));
        QCOMPARE(g_handed, QStringList{"detail:message:abc"});
        // Sending leaves the text in the field.
        QCOMPARE(textView->property("text").toString(), QStringLiteral("abc"));

        // Another host: the same field with the same text.
        auto *other = h.push<ReplyBarTestHost>("ReplyBarTestHost");
        QVERIFY(h.waitForView(other));
        QCOMPARE(barPart("replyBarTextView"), textView);
        QCOMPARE(textView->property("text").toString(), QStringLiteral("abc"));
        h.pop();

        // The host empties the field after its request succeeded: not a change the pupil made.
        g_handed.clear();
        // Setting the text from code clears the field on screen but sends the host no change.
        bar()->TextViewInput()->setText({});
        QCOMPARE(textView->property("text").toString(), QString());
        QVERIFY(g_handed.isEmpty());

        // The picture button: the sheet, and the field gives up the keyboard.
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, Qt::NoModifier, centreOf(textView));
        QTRY_VERIFY(textView->hasActiveFocus());
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, Qt::NoModifier, centreOf(barPart("pictureButton")));
        // Tapping the picture button takes focus from the field before the sheet opens.
        QVERIFY(!textView->hasActiveFocus());
        const QList<AlertEntry *> alerts = h.alerts->entries();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->alert()->title(), QStringLiteral("选择图片来源"));
        // The harness entry lists the cancel title as the third button, so tap(2) cancels the
        // sheet.
        QCOMPARE(alerts.first()->buttons(), QStringList({"打开照相机", "打开手机相册", "取消"}));
        alerts.first()->tap(2);
        h.render("reply-bar-typed");
    }

    void theKeyboardMovesTheBarInTheWindow_data()
    {
        QTest::addColumn<QRectF>("endFrame");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<qreal>("barY");
        QTest::newRow("keyboard shown") << QRectF(0, H - 258, W, 258) << true << H - 258 - 40;
        // Here the hidden keyboard is a zero-height frame at H, which still puts the bar at H-40.
        QTest::newRow("keyboard hidden") << QRectF(0, H, W, 0) << false << H - 40;
    }
    void theKeyboardMovesTheBarInTheWindow()
    {
        QFETCH(QRectF, endFrame);
        QFETCH(bool, shown);
        QFETCH(qreal, barY);
        ScreenHarness h;
        auto *d = h.push<ReplyModeTestHost>("ReplyModeTestHost");
        QVERIFY(h.waitForView(d));
        QQuickItem *item = bar()->item();
        bar()->keyboardChange(QRectF(0, H - 300, W, 300), true, 250);
        // The item moves by animation, so QTRY_COMPARE waits until the scene rect reaches its end
        // value.
        QTRY_COMPARE(sceneRect(item), QRectF(0, H - 340, W, 40));
        bar()->keyboardChange(endFrame, shown, 250);
        QTRY_COMPARE(sceneRect(item), QRectF(0, barY, W, 40));
    }

    void draggingTheListEndsEditing()
    {
        ScreenHarness h;
        auto *d = h.push<ReplyModeTestHost>("ReplyModeTestHost");
        QVERIFY(h.waitForView(d));
        auto *textView = barPart("replyBarTextView");
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, Qt::NoModifier, centreOf(textView));
        QTRY_VERIFY(textView->hasActiveFocus());
        // A vertical drag from y 500 up to y 200 at x 187 moves the host's list, which ends
        // editing.
        h.drag({187, 500}, {187, 200});
        QTRY_VERIFY(!textView->hasActiveFocus());
    }

    // Editing that ends with an empty field returns to comment mode only on a
    // host that turned it on (the news detail); a detail screen's mode stays
    // otherwise. The editing a host ends as it leaves is never reported.
    void editingEndedWithAnEmptyField_data()
    {
        // turnedOn means the host asked for comment mode when editing ends on an empty field.
        // leaving means editing ends because another host is pushed, not because of a drag.
        QTest::addColumn<bool>("turnedOn");
        QTest::addColumn<bool>("leaving");
        QTest::addColumn<bool>("discuss");
        QTest::newRow("a detail screen keeps the reply mode") << false << false << true;
        QTest::newRow("turned on: back to comment mode") << true << false << false;
        QTest::newRow("turned on, the host leaving") << true << true << true;
    }
    void editingEndedWithAnEmptyField()
    {
        QFETCH(bool, turnedOn);
        QFETCH(bool, leaving);
        QFETCH(bool, discuss);
        ScreenHarness h;
        auto *d = h.push<ReplyModeTestHost>("ReplyModeTestHost");
        QVERIFY(h.waitForView(d));
        d->mode->setCommentModeOnEmptyEnd(turnedOn);
        ReplyTarget{"张三", "42", "r9"}.post();
        QVERIFY(d->mode->discuss());
        auto *textView = barPart("replyBarTextView");
        QTest::mouseClick(h.quickWindow(), Qt::LeftButton, Qt::NoModifier, centreOf(textView));
        QTRY_VERIFY(textView->hasActiveFocus());
        // The spy is attached after focus, so only the ending under test is counted.
        QSignalSpy ended(bar(), &InputFunctionView::editingDidEnd);
        if (leaving) {
            auto *other = h.push<ReplyBarTestHost>("ReplyBarTestHost");
            QVERIFY(h.waitForView(other));
        } else {
            h.drag({187, 500}, {187, 200});
        }
        // editingDidEnd is emitted once in every row. Only the drag row with turnedOn leaves reply
        // mode, which sets the parent back to p1.
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(d->mode->discuss(), discuss);
        QCOMPARE(d->mode->replyParent(), discuss ? QStringLiteral("r9") : QStringLiteral("p1"));
        // The placeholder is checked only when the detail is still in front; otherwise it belongs
        // to the new host.
        if (!leaving)
            QCOMPARE(bar()->placeholderLabel()->text(), discuss ? QStringLiteral("回复张三：") : QStringLiteral("说点什么吧..."));
    }

    void theModesLookInTheWindow()
    {
        ScreenHarness h;
        auto *d = h.push<ReplyModeTestHost>("ReplyModeTestHost");
        QVERIFY(h.waitForView(d));
        QQuickItem *picture = barPart("pictureButton");
        QQuickItem *field = barPart("textViewFrame");
        ReplyTarget{"张三", "42", "r9"}.post();
        // The picture button's width animates to 0 and the field slides to x 5.
        QTRY_COMPARE(picture->width(), 0.0);  // animated over 0.2 s
        QTRY_COMPARE(field->x(), 5.0);
        // Once collapsed, the picture button is not visible either.
        QVERIFY(!picture->isVisible());
        QCOMPARE(barPart("placeholderLabel")->findChild<QQuickItem *>()->property("text").toString(),
                 QStringLiteral("回复张三："));
        h.render("reply-bar-replying");

        auto *other = h.push<ReplyBarTestHost>("ReplyBarTestHost");
        QVERIFY(h.waitForView(other));
        // The plain host on top shows the standard layout in the same items, and popping it brings
        // back the detail's reply layout.
        QTRY_COMPARE(picture->width(), 30.0);
        QVERIFY(picture->isVisible());
        h.pop();
        QTRY_COMPARE(picture->width(), 0.0);
        QCOMPARE(field->x(), 5.0);
        QCOMPARE(barPart("placeholderLabel")->findChild<QQuickItem *>()->property("text").toString(),
                 QStringLiteral("回复张三："));
    }
};

QTEST_MAIN(TestReplyBar)
#include "tst_replybar.moc"
