#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The question list's title button: a label and a small picture beside it,
// "dd2.png" while selected (the picker is up), "dd1.png" otherwise. Its view
// is LKButtonView.qml, which the list puts in the navigation bar's title.
class LKButton : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its screen")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString imageName READ imageName NOTIFY changed)
    Q_PROPERTY(bool selected READ isSelected NOTIFY changed)
public:
    // The image states; setImage ignores them.
    enum State { Normal, Selected };

    explicit LKButton(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString imageName() const { return m_imageName; }
    void setImage(const QString &imageName, State state = Normal);
    bool isSelected() const { return m_selected; }
    // Also shows "dd2.png" when selected, "dd1.png" otherwise.
    void setSelected(bool selected);

    // The view reports a tap.
    Q_INVOKABLE void tap() { emit clicked(); }

signals:
    void changed();
    void clicked();

private:
    QString m_title;
    QString m_imageName;
    bool m_selected = false;
};
