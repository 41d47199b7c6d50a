/*
 * Implements the shared reply bar as a QObject that holds four parts, two alerts and the bar's
 * geometry, with its QML item made per engine in addToViewOf. The QML view calls the invokable
 * slots (send, picture, text change, editing end, keyboard change) and reads frame, hidden and
 * animationDuration. Text and pictures reach the weakly held delegate only after the sign-in
 * check. The frame follows two inputs: the container's size, watched in followContainerSize, and
 * the keyboard lift from moveAboveKeyboard. Either change emits frameChanged, and the view
 * animates it over the current animationDuration.
 */
#include "InputFunctionView.h"

#include "Dispatch.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "Platform.h"
#include "Ui.h"
#include "ViewController.h"
#include "Window.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QThread>

namespace {
// The view is loaded from the resource system, so addToViewOf can create it synchronously.
const QUrl kViewUrl(QStringLiteral("qrc:/Kwendalor/Community/Shared/InputFunctionViewView.qml"));
}

// ---- InputFunctionPart ------------------------------------------------------------

InputFunctionPart::InputFunctionPart(const QRectF &frame, const QString &text, QObject *parent)
    : QObject(parent), m_frame(frame), m_text(text)
{
}

void InputFunctionPart::setFrame(const QRectF &frame)
{
    if (m_frame == frame)
        return;
    m_frame = frame;
    emit frameChanged();
}

void InputFunctionPart::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}

// ---- InputFunctionView --------------------------------------------------------------

InputFunctionView *InputFunctionView::shareinputView()
{
    // A function-local static is made exactly once, whichever thread asks first
    // and however many ask at the same time; the bar then belongs to the main thread.
    static InputFunctionView *const bar = [] {
        Window *window = Window::keyWindow();
        // The superVC is passed as the first argument, so the shared bar has no QObject parent and
        // nothing deletes it.
        auto *made = new InputFunctionView(window ? window->rootViewController() : nullptr);
        QCoreApplication *app = QCoreApplication::instance();
        if (app && made->thread() != app->thread())
            made->moveToThread(app->thread());
        return made;
    }();
    return bar;
}

InputFunctionView::InputFunctionView(ViewController *superVC, QObject *parent)
    : QObject(parent), m_superVC(superVC), m_screenSize(Window::kWidth, Window::kHeight)
{
    // The layout matches setStandardFrames. For a 375-wide screen the send button sits at x 335
    // and the text view is 285 wide.
    const qreal w = m_screenSize.width();
    // In the order the bar adds them: the clear text view lies over the label,
    // so the label reads as its placeholder.
    m_sendButton = new InputFunctionPart(QRectF(w - 40, 5, 30, 30), QStringLiteral("发送"), this);
    m_pictureButton = new InputFunctionPart(QRectF(5, 5, 30, 30), {}, this);
    m_placeholderLabel = new InputFunctionPart(QRectF(45, 5, w - 90, 30), {}, this);
    m_textView = new InputFunctionPart(QRectF(45, 5, w - 90, 30), {}, this);

    // The picture-source sheet: 0 the camera, 1 the photo library, 2 cancel.
    m_sheet = new AlertView(AlertView::ActionSheet, this);
    m_sheet->setTitle(QStringLiteral("选择图片来源"));
    m_sheet->setCancelButtonTitle(QStringLiteral("取消"));
    m_sheet->setButtonTitles({QStringLiteral("打开照相机"), QStringLiteral("打开手机相册")});
    // The cancel button (index 2) matches neither branch and does nothing.
    m_sheet->setHandler([this](int index) {
        if (index == 0)
            addCarema();
        else if (index == 1)
            openPicLibrary();
    });

    m_noCameraAlert = new AlertView(AlertView::Alert, this);
    m_noCameraAlert->setTitle(QStringLiteral("警告"));
    m_noCameraAlert->setMessage(QStringLiteral("你的设备没有照相功能"));
    m_noCameraAlert->setButtonTitles({QStringLiteral("确定")});
}

InputFunctionView::~InputFunctionView()
{
    // The item is parented to the window or the engine, not to the bar, so the bar deletes it
    // itself. The QPointer turns this into a delete of nullptr once the item is gone.
    delete m_item.data();
}

InputFunctionViewDelegate *InputFunctionView::delegate() const
{
    // m_delegate is a raw pointer, so it is returned only while the QObject side of the same
    // object is still alive.
    return m_delegateObject ? m_delegate : nullptr;
}

void InputFunctionView::setDelegate(InputFunctionViewDelegate *delegate)
{
    // The cross-cast succeeds only when the delegate's object also derives from QObject, such as a
    // screen.
    auto *object = dynamic_cast<QObject *>(delegate);
    if (delegate && !object) {
        // Only a QObject can be watched for going away; anything else is never called.
        Log::write(QStringLiteral("InputFunctionView: the delegate is not a QObject"));
        delegate = nullptr;
    }
    m_delegate = delegate;
    m_delegateObject = object;
}

ViewController *InputFunctionView::superVC()
{
    // If the recorded screen was destroyed, or no key window existed when the bar was made, the
    // key window's current root screen is taken and kept.
    if (!m_superVC) {
        if (Window *window = Window::keyWindow())
            m_superVC = window->rootViewController();
    }
    return m_superVC;
}

// ---- the buttons and the text view -----------------------------------------------------

QString InputFunctionView::cleanedText(const QString &text)
{
    // For example, "a" followed by four blanks and "b" becomes "a b", and six blanks in a row
    // vanish completely.
    QString out = text;
    // One pass from the start; what the removal brings together is not scanned again.
    out.replace(QStringLiteral("   "), QString());
    return out;
}

void InputFunctionView::sendMessage()
{
    // When nobody is signed in, the login view opens and nothing is handed over; the typed text
    // stays in the part.
    if (!LKUtileClass::userInformationExits()) {
        LKUtileClass::showLoginView();
        return;
    }
    // The text is read from the part that textViewDidChange keeps up to date, not from the QML
    // field.
    const QString message = cleanedText(m_textView->text());
    if (InputFunctionViewDelegate *d = delegate())
        d->sendMessage(this, message);
}

void InputFunctionView::sendImage()
{
    if (!LKUtileClass::userInformationExits()) {
        LKUtileClass::showLoginView();
        return;
    }
    // The view takes the focus away from the text field before the sheet appears.
    resignFirstResponder();
    m_sheet->show();
}

void InputFunctionView::addCarema()
{
    // Without a camera, the alert explains why no picker opens.
    if (Platform::imagePicker().isSourceTypeAvailable(ImagePicker::Camera))
        pick(ImagePicker::Camera);
    else
        m_noCameraAlert->show();
}

void InputFunctionView::openPicLibrary()
{
    // When the photo library is not available, the tap does nothing.
    if (Platform::imagePicker().isSourceTypeAvailable(ImagePicker::PhotoLibrary))
        pick(ImagePicker::PhotoLibrary);
}

void InputFunctionView::pick(ImagePicker::Source source)
{
    // The picture goes to the host that opened the picker, once the picker has
    // closed, and only while that host is still there.
    QPointer<QObject> host = m_delegateObject;
    InputFunctionViewDelegate *d = m_delegate;
    // At most one picture is asked for, from the screen returned by superVC().
    Platform::imagePicker().pick(source, superVC(), 1,
                                 Dispatch::bound(this, [this, host, d](const QList<QImage> &pictures) {
                                     if (pictures.isEmpty() || !host)
                                         return;
                                     // Only the first returned picture is handed over.
                                     d->sendPicture(this, pictures.first());
                                 }));
}

void InputFunctionView::textViewDidChange(const QString &text)
{
    // The text is stored before the delegate hears of it, so the delegate reads the new text from
    // the part it is given.
    m_textView->setText(text);
    if (InputFunctionViewDelegate *d = delegate())
        d->textViewDidchange(this, m_textView);
}

void InputFunctionView::resignFirstResponder()
{
    emit resignFirstResponderRequested();
}

void InputFunctionView::textViewDidEndEditing()
{
    emit editingDidEnd();
}

// ---- where it is and how it looks ----------------------------------------------------------

void InputFunctionView::setHidden(bool hidden)
{
    if (m_hidden == hidden)
        return;
    m_hidden = hidden;
    emit hiddenChanged();
}

QRectF InputFunctionView::frame() const
{
    const qreal w = m_screenSize.width();
    const qreal h = m_screenSize.height();
    // For example, with a 375 x 667 view and no lift the frame is (0, 627, 375, 40); with a lift
    // of 260 it moves up to y 367.
    return QRectF(0, h - kHeight - m_lift, w, kHeight);
}

void InputFunctionView::setAnimationDuration(int ms)
{
    // A negative duration is treated as 0, which means no animation.
    ms = qMax(0, ms);
    if (m_animationDuration == ms)
        return;
    m_animationDuration = ms;
    emit animationDurationChanged();
}

void InputFunctionView::setStandardFrames()
{
    const qreal w = m_screenSize.width();
    m_sendButton->setFrame(QRectF(w - 40, 5, 30, 30));
    m_pictureButton->setFrame(QRectF(5, 5, 30, 30));
    m_placeholderLabel->setFrame(QRectF(45, 5, w - 90, 30));
    m_textView->setFrame(QRectF(45, 5, w - 90, 30));
}

void InputFunctionView::moveAboveKeyboard(qreal keyboardTop, int durationMs)
{
    // For a 667-high view with the keyboard top at 407, lift = 260. A keyboard top at or below 667
    // gives 0 or less, which clamps to 0 and puts the bar back at the bottom.
    const qreal lift = qMax<qreal>(0, m_screenSize.height() - keyboardTop);
    // Adding 1 to both sides keeps the comparison meaningful when a lift is 0, because
    // qFuzzyCompare never treats 0 as equal to another value.
    if (qFuzzyCompare(1 + lift, 1 + m_lift))
        return;
    // The duration is set before frameChanged, so the view animates this move with the keyboard's
    // own timing.
    setAnimationDuration(durationMs);
    m_lift = lift;
    emit frameChanged();
}

void InputFunctionView::setScreenSize(const QSizeF &size)
{
    // An empty size, such as a container that is not laid out yet, is ignored, so the bar keeps
    // its last width.
    if (size == m_screenSize || size.isEmpty())
        return;
    // A change of container size moves the bar at once, without animation.
    setAnimationDuration(0);
    m_screenSize = size;
    emit frameChanged();
}

void InputFunctionView::keyboardChange(const QRectF &endFrame, bool shown, int durationMs)
{
    // A hidden keyboard, or one with an empty frame, is reported as a zero-height rect on the
    // bottom edge, for example (0, 667, 375, 0).
    const QRectF end = shown && !endFrame.isEmpty()
        ? endFrame
        : QRectF(0, m_screenSize.height(), m_screenSize.width(), 0);
    emit keyboardWillChangeFrame(end, durationMs);
}

void InputFunctionView::addToViewOf(ViewController *screen)
{
    // The screen is recorded even when nothing can be shown below.
    m_superview = screen;
    QQuickItem *container = screen ? screen->viewIfLoaded() : nullptr;
    QQmlEngine *engine = container ? qmlEngine(container) : nullptr;
    // Without a loaded view or a QML engine, the call stops here.
    if (!engine)
        return;
    // One item per window: a new window (a new engine) gets a new one.
    if (m_item && qmlEngine(m_item) != engine)
        delete m_item.data();
    if (!m_item) {
        QQmlComponent component(engine, kViewUrl, QQmlComponent::PreferSynchronous);
        // The view receives this bar as its controller property when it is created, so its
        // bindings have a target from the first frame.
        QObject *object = component.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(this)}});
        auto *item = qobject_cast<QQuickItem *>(object);
        // When the QML fails to load, or its root is not an item, the error is logged, the object
        // is freed and the bar stays unplaced.
        if (!item) {
            qWarning().noquote() << "cannot make the reply bar's view" << component.errorString();
            delete object;
            return;
        }
        // Because the item is under C++ ownership, the QML garbage collector never deletes it; it
        // goes with its QObject parent or with the destructor.
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
        m_item = item;
    }
    // The item lives as long as the window it is drawn in; it lies over the
    // navigation view's own content.
    if (QQuickWindow *window = container->window())
        m_item->setParent(window);
    else
        m_item->setParent(engine);
    // Reparenting the item moves it, with its text field and focus, out of the previous host's
    // view.
    m_item->setParentItem(container);
    // A z of 10 keeps the bar above the container's other children.
    m_item->setZ(10);
    m_container = container;
    followContainerSize();
}

void InputFunctionView::followContainerSize()
{
    // Connections to the previous container are dropped first, so an old view's size changes no
    // longer move the bar.
    for (const auto &c : std::as_const(m_containerWatch))
        disconnect(c);
    m_containerWatch.clear();
    QQuickItem *container = m_container;
    if (!container)
        return;
    // The container is captured as a raw pointer, but the connections end when it is destroyed, so
    // update never runs on a dead container.
    auto update = [this, container] { setScreenSize(container->size()); };
    m_containerWatch << connect(container, &QQuickItem::widthChanged, this, update)
                     << connect(container, &QQuickItem::heightChanged, this, update);
    // Calling update once takes the new container's size right away instead of waiting for it to
    // change.
    update();
}
