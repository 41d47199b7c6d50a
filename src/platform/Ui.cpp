/*
 * Each setter stores its value and emits changed; show and dismiss switch visibility and pass the
 * alert to the platform's presenter. clickButton dismisses the alert first, then reports the index
 * through the signal and then the handler.
 */
#include "Ui.h"
#include "Platform.h"

AlertView::AlertView(Kind kind, QObject *parent)
    : QObject(parent), m_kind(kind)
{
}

void AlertView::setTitle(const QString &t) { m_title = t; emit changed(); }
void AlertView::setMessage(const QString &m) { m_message = m; emit changed(); }
void AlertView::setButtonTitles(const QStringList &b) { m_buttons = b; emit changed(); }
void AlertView::setCancelButtonTitle(const QString &t) { m_cancel = t; emit changed(); }
void AlertView::setDestructiveButtonTitle(const QString &t) { m_destructive = t; emit changed(); }
void AlertView::setOpacity(double o) { m_opacity = o; emit changed(); }

void AlertView::show()
{
    m_opacity = 1.0;
    m_visible = true;
    emit visibleChanged();
    Platform::alerts().present(this);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool)
{
    // Dismissing an alert that is not shown does nothing, so the presenter gets one dismiss per
    // show.
    if (!m_visible)
        return;
    m_visible = false;
    emit visibleChanged();
    Platform::alerts().dismiss(this);
}

void AlertView::clickButton(int index)
{
    dismissWithClickedButtonIndex(index);
    emit clicked(index);
    if (m_handler)
        m_handler(index);
}
