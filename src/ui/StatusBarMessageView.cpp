#include "StatusBarMessageView.h"

#include "Clock.h"
#include "Platform.h"

#include <QCoreApplication>

StatusBarMessageView::StatusBarMessageView(QObject *parent) : QObject(parent) {}

StatusBarMessageView::~StatusBarMessageView() = default;

StatusBarMessageView *StatusBarMessageView::shared()
{
    // Lives as long as the application object (a new one is made for a later one).
    static QPointer<StatusBarMessageView> instance;
    if (!instance)
        instance = new StatusBarMessageView(QCoreApplication::instance());
    return instance;
}

void StatusBarMessageView::showMessage(const QString &text, Kind kind)
{
    ++m_generation;
    m_text = text;
    m_kind = kind;
    m_shown = true;
    m_fading = false;
    emit changed();
    if (kind != Progress)
        after(kShowMs, &StatusBarMessageView::startFading);
}

void StatusBarMessageView::hide()
{
    ++m_generation;
    if (!m_shown)
        return;
    end();
}

void StatusBarMessageView::after(qint64 ms, void (StatusBarMessageView::*fn)())
{
    // A timer of an earlier message finds a newer generation and does nothing
    // (also when the clock it was set on has been replaced since).
    Platform::clock().schedule(ms, this, [this, fn, generation = m_generation] {
        if (generation == m_generation)
            (this->*fn)();
    });
}

void StatusBarMessageView::startFading()
{
    m_fading = true;
    emit changed();
    after(kFadeMs, &StatusBarMessageView::end);
}

void StatusBarMessageView::end()
{
    m_shown = false;
    m_fading = false;
    emit changed();
}
