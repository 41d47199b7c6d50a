/*
 * Puts the events given at construction on the shared push banner. show sets the indexed event on
 * the banner and restarts a timer; isShowing reads that timer and the banner's position.
 */
#include "TopNotiDemo.h"

#include "LKColor.h"
#include "LKTopNotiView.h"

TopNotiDemo::TopNotiDemo(const QList<QJsonObject> &events, QObject *parent)
    : ViewController(parent), m_events(events)
{
}

QStringList TopNotiDemo::kinds() const
{
    QStringList out;
    for (const QJsonObject &e : m_events)
        out << LKTopNotiView::kindWord(e) + LKTopNotiView::lineFor(e);
    return out;
}

void TopNotiDemo::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("推送横幅"));
    setViewBackgroundColor(LKColor::systemBackgroundColor());
}

void TopNotiDemo::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    show(0);
}

void TopNotiDemo::show(int index)
{
    // An out-of-range index is ignored, so an empty event list never shows a banner.
    if (index < 0 || index >= m_events.size())
        return;
    LKTopNotiView *banner = LKTopNotiView::shareTopNoti();
    banner->setMessage(m_events.at(index));
    banner->show();
    m_shown.start();
}

bool TopNotiDemo::isShowing() const
{
    // The show delay, the slide time and 200 ms of slack must have passed since show, and the
    // banner must sit at y 0.
    const int slid = LKTopNotiView::kShowDelayMs + LKTopNotiView::kSlideDownMs + 200;
    return m_shown.isValid() && m_shown.elapsed() > slid && LKTopNotiView::shareTopNoti()->frameY() == 0;
}
