#pragma once
#include "ViewController.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// The in-app banner of the push link: one banner, 64 points high across the
// window, kept above the top edge (y -64) and slid down to y 0 to show a
// community event for a few seconds; a tap opens the screen the event is about.
//
//   show(): 0.5 s later it slides down over 0.5 s; 3.5 s after the slide ended,
//   hide() slides it back up over 0.3 s. Every show schedules its own hide (an
//   earlier one is not cancelled), all on the platform clock.
//
// Its three labels come from the current event: the kind word of "action"
// (looked up by the text form of its integer value), the line with the
// author's name, and the detail. The banner gate (LKUtileClass) decides which
// events reach it; install() makes the banner the gate's presenter.
class LKTopNotiView : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the banner is made once, by shareTopNoti")
    Q_PROPERTY(QString label1 READ label1 NOTIFY messageChanged)
    Q_PROPERTY(QString label2 READ label2 NOTIFY messageChanged)
    Q_PROPERTY(QString label3 READ label3 NOTIFY messageChanged)
    // Where the banner is (or is moving to), and how long the move takes.
    Q_PROPERTY(double frameY READ frameY NOTIFY frameChanged)
    Q_PROPERTY(int animationDuration READ animationDuration NOTIFY frameChanged)
    Q_PROPERTY(double frameHeight READ frameHeight CONSTANT)
public:
    static constexpr double kHeight = 64;
    static constexpr int kShowDelayMs = 500;
    static constexpr int kSlideDownMs = 500;
    static constexpr int kHideAfterMs = 3500;
    static constexpr int kSlideUpMs = 300;

    // The banner of the key window (made on first use and added to it; made
    // again only for a new key window). Without a window it lives on its own.
    static LKTopNotiView *shareTopNoti();
    // Makes the banner the presenter of the banner gate.
    static void install();

    explicit LKTopNotiView(QObject *parent = nullptr);

    QJsonObject message() const { return m_message; }
    void setMessage(const QJsonObject &event);
    void show();
    void hide();
    // The tap: opens the event's screen on the navigation stack of the screen
    // the user sees; nothing while that screen is presented (the sign-in screen).
    Q_INVOKABLE void selectedTheNoti();
    // Dismisses whatever the screen in front presents.
    Q_INVOKABLE void returnBack();
    void remove() {}

    QString label1() const { return kindWord(m_message); }
    QString label2() const { return lineFor(m_message); }
    QString label3() const { return detailFor(m_message); }
    double frameY() const { return m_y; }
    int animationDuration() const { return m_duration; }
    double frameHeight() const { return kHeight; }

    // The kind words by code text, "1" to "9".
    static const QHash<QString, QString> &categorys();
    // The texts of the three labels for an event.
    static QString kindWord(const QJsonObject &event);
    static QString lineFor(const QJsonObject &event);
    static QString detailFor(const QJsonObject &event);
    // The screen a tap opens: its storyboard identifier and key properties
    // (an empty identifier for a kind outside 1 to 9).
    struct Target {
        QString identifier;
        QVariantMap properties;
    };
    static Target targetFor(const QJsonObject &event);

signals:
    void messageChanged();
    void frameChanged();

private:
    void slideTo(double y, int durationMs);

    QJsonObject m_message;
    double m_y = -kHeight;
    int m_duration = 0;
};
