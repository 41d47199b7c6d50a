/*
 * Tracks what a composer's text view shows. The text starts as the placeholder; didBeginEditing
 * clears it only while it still equals the placeholder, and didEndEditing restores it when the
 * text is empty. didChange mirrors each edit and raises the height to the tallest content seen.
 */
#include "PlaceholderText.h"

PlaceholderText::PlaceholderText(const QString &placeholder, QObject *parent)
    : QObject(parent), m_placeholder(placeholder), m_text(placeholder)
{
}

void PlaceholderText::didBeginEditing()
{
    emit editingBegins();
    if (!m_showsPlaceholder)
        return;
    m_showsPlaceholder = false;
    // Whatever came into the view before editing began stays.
    if (m_text == m_placeholder)
        m_text.clear();
    emit textChanged();
}

void PlaceholderText::didEndEditing()
{
    if (m_text.isEmpty()) {
        m_text = m_placeholder;
        m_showsPlaceholder = true;
        emit textChanged();
    }
    emit editingEnded();
}

void PlaceholderText::didChange(const QString &text, double contentHeight)
{
    if (m_text != text) {
        m_text = text;
        emit textChanged();
    }
    if (contentHeight > m_height) {
        m_height = contentHeight;
        emit heightChanged();
    }
}
