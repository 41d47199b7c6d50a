#pragma once
#include "ImagePicker.h"
#include "ViewController.h"

#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AlertView;
class InputFunctionView;

// One part of the reply bar: its frame in the bar's coordinates and its text
// (the typed text of the text view, the placeholder label's text, a button's title).
class InputFunctionPart : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a part of the reply bar")
    Q_PROPERTY(QRectF frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
public:
    explicit InputFunctionPart(const QRectF &frame, const QString &text = {}, QObject *parent = nullptr);

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);
    QString text() const { return m_text; }
    void setText(const QString &text);

signals:
    void frameChanged();
    void textChanged();

private:
    QRectF m_frame;
    QString m_text;
};

// What the reply bar hands its host, the screen in front (every bar host implements it).
class InputFunctionViewDelegate
{
public:
    virtual ~InputFunctionViewDelegate() = default;
    // The send button, tapped by a signed-in pupil: the typed text with every
    // run of three blanks taken out (possibly empty; the host decides).
    virtual void sendMessage(InputFunctionView *bar, const QString &message) = 0;
    // A picture taken or chosen in a picker, handed over once the picker has closed.
    virtual void sendPicture(InputFunctionView *bar, const QImage &picture) = 0;
    // After every change of the text that the pupil makes (optional).
    virtual void textViewDidchange(InputFunctionView *bar, InputFunctionPart *textView) {}
};

// The one reply bar of the community screens: a text line with a picture
// button and a send button, made once (shareinputView) and moved from host to
// host. It takes typed text, or one picture from the camera or the photo
// library, only from a signed-in pupil, and hands it to its delegate; it never
// talks to the server, never clears its own text and keeps no mode of its own.
//
// The delegate and the screen that presents the pickers are not owned: both
// are held weakly, so a host that has gone is never called (each host sets
// itself as delegate again whenever it appears). Hosts use ReplyBarHost
// rather than driving the bar by hand.
//
// The view (qml/InputFunctionViewView.qml) is one item per window, placed in
// the view of the navigation controller of the host (addToViewOf): the bar
// then moves and is covered with that navigation view (pushes, the tab turn,
// presented screens and alerts over it), and it keeps its one text field, its
// text and focus, wherever it goes.
class InputFunctionView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the one reply bar: InputFunctionView::shareinputView()")
    Q_PROPERTY(InputFunctionPart *placeholderLabel READ placeholderLabel CONSTANT)
    Q_PROPERTY(InputFunctionPart *textView READ TextViewInput CONSTANT)
    Q_PROPERTY(InputFunctionPart *pictureButton READ btnChangeVoiceState CONSTANT)
    Q_PROPERTY(InputFunctionPart *sendButton READ btnSendMessage CONSTANT)
    Q_PROPERTY(QRectF frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(bool hidden READ isHidden NOTIFY hiddenChanged)
    // The duration of the animation that frame changes run with now (0: none).
    Q_PROPERTY(int animationDuration READ animationDuration NOTIFY animationDurationChanged)
public:
    static constexpr qreal kHeight = 40;

    // The one bar, made on the first call (exactly once, also when calls race)
    // with the key window's root screen as the screen that presents the pickers.
    static InputFunctionView *shareinputView();

    // initWithSuperVC: the bar laid out for a screen of the window's size.
    explicit InputFunctionView(ViewController *superVC, QObject *parent = nullptr);
    ~InputFunctionView() override;

    InputFunctionPart *placeholderLabel() const { return m_placeholderLabel; }
    InputFunctionPart *TextViewInput() const { return m_textView; }
    InputFunctionPart *btnChangeVoiceState() const { return m_pictureButton; }
    InputFunctionPart *btnSendMessage() const { return m_sendButton; }

    // The current host, or nullptr once it has gone.
    InputFunctionViewDelegate *delegate() const;
    // The host must be a QObject (a screen): it is held weakly.
    void setDelegate(InputFunctionViewDelegate *delegate);
    // The screen the pickers are presented from: the key window's root screen
    // when the bar was made (a window made later, as tests do, gives its own).
    ViewController *superVC();

    // ---- the buttons and the text view ----
    Q_INVOKABLE void sendMessage();  // send button
    Q_INVOKABLE void sendImage();    // picture button: the picture-source sheet
    void addCarema();                // sheet button 0
    void openPicLibrary();           // sheet button 1
    // The text view reports a change the pupil made.
    Q_INVOKABLE void textViewDidChange(const QString &text);
    // The text the send button hands over: every run of three blanks (U+0020)
    // deleted, scanning from the start without overlap; nothing else trimmed.
    static QString cleanedText(const QString &text);
    // The text view gives up the keyboard.
    void resignFirstResponder();
    // The view reports that the text view has given up the keyboard (editing
    // ended: a tap elsewhere, a list drag, the host or the picture button);
    // editingDidEnd tells whoever follows the bar.
    Q_INVOKABLE void textViewDidEndEditing();

    // ---- where it is and how it looks ----
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    // (0, H - 40 - lift, W, 40) in the navigation view it lies in, W x H the
    // size of that view (the window's until it is placed) and lift how far a
    // keyboard has pushed it up.
    QRectF frame() const;
    QSizeF screenSize() const { return m_screenSize; }
    int animationDuration() const { return m_animationDuration; }
    // Frame changes from now on animate over ms milliseconds (0: at once).
    void setAnimationDuration(int ms);
    // The parts' frames at creation: picture button (5, 5, 30, 30), placeholder
    // label and text view (45, 5, W - 90, 30), send button (W - 40, 5, 30, 30).
    void setStandardFrames();
    // Puts the bar's bottom edge on keyboardTop (in the navigation view's
    // coordinates; at or below its bottom edge: back to the bottom).
    void moveAboveKeyboard(qreal keyboardTop, int durationMs);

    // Adds the bar to the view of screen (a host's navigation controller),
    // taking it away from where it was. Without a QML engine (controller
    // tests) only the screen is recorded.
    void addToViewOf(ViewController *screen);
    ViewController *superview() const { return m_superview; }
    QQuickItem *item() const { return m_item; }

    // The view reports the keyboard: its end frame in the coordinates of the
    // navigation view the bar lies in, whether it is shown, and the duration
    // of its move. Hosts that observe the keyboard get keyboardWillChangeFrame
    // (a hidden keyboard's end frame starts at the bottom edge).
    Q_INVOKABLE void keyboardChange(const QRectF &endFrame, bool shown, int durationMs);

signals:
    void frameChanged();
    void hiddenChanged();
    void animationDurationChanged();
    void keyboardWillChangeFrame(const QRectF &endFrame, int durationMs);
    // The view takes the focus away from the text view (and closes the keyboard).
    void resignFirstResponderRequested();
    void editingDidEnd();

private:
    void pick(ImagePicker::Source source);
    void setScreenSize(const QSizeF &size);
    void followContainerSize();

    InputFunctionPart *m_placeholderLabel;
    InputFunctionPart *m_textView;
    InputFunctionPart *m_pictureButton;
    InputFunctionPart *m_sendButton;
    InputFunctionViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    QPointer<ViewController> m_superVC;
    QPointer<ViewController> m_superview;
    QPointer<QQuickItem> m_item;
    QPointer<QQuickItem> m_container;
    QList<QMetaObject::Connection> m_containerWatch;
    AlertView *m_sheet = nullptr;
    AlertView *m_noCameraAlert = nullptr;
    QSizeF m_screenSize;
    qreal m_lift = 0;
    bool m_hidden = false;
    int m_animationDuration = 0;
};
