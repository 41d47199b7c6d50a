#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A composer's text view with its placeholder: the placeholder stands in the
// view (in light grey) until the pupil begins editing, and comes back when
// editing ends with nothing written. The view's height grows with the text
// and never shrinks (at least 100 points). Its view is `PlaceholderTextView`
// (Kwendalor.Community.Shared), which reports editing to it; the composer
// reads `text()` only when `isWritten()`.
class PlaceholderText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its composer")
    // What the view shows: the text, or the placeholder while nothing is written.
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY textChanged)
    Q_PROPERTY(double height READ height NOTIFY heightChanged)
public:
    static constexpr double kMinimumHeight = 100;

    PlaceholderText(const QString &placeholder, QObject *parent);

    QString placeholder() const { return m_placeholder; }
    QString text() const { return m_text; }
    bool showsPlaceholder() const { return m_showsPlaceholder; }
    // Text the pupil wrote is there (not the placeholder, not empty).
    bool isWritten() const { return !m_showsPlaceholder && !m_text.isEmpty(); }
    double height() const { return m_height; }

    // The view took the keyboard: the placeholder makes way.
    Q_INVOKABLE void didBeginEditing();
    // The view gave the keyboard away: the placeholder comes back when nothing is written.
    Q_INVOKABLE void didEndEditing();
    // Each change the pupil makes; contentHeight: the text's height in the view.
    Q_INVOKABLE void didChange(const QString &text, double contentHeight);

signals:
    // Editing is about to begin (before the placeholder makes way).
    void editingBegins();
    // Editing has ended (after the placeholder came back, where it did).
    void editingEnded();
    void textChanged();
    void heightChanged();

private:
    QString m_placeholder;
    QString m_text;
    bool m_showsPlaceholder = true;
    double m_height = kMinimumHeight;
};
