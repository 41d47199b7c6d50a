#pragma once
#include "InputFunctionView.h"
#include "ReplyBarHost.h"
#include "ViewController.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Demonstration for the tour (not in the application): a screen that hosts
// the shared reply bar as the detail screens do, over a few sample replies,
// with the placeholder "说点什么吧...". A sent text joins the replies and the
// screen empties the bar, as a host does after its request has succeeded.
class ReplyBarDemoViewController : public ViewController, public InputFunctionViewDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen tour")
    Q_PROPERTY(ReplyBarHost *replyBar READ replyBar CONSTANT)
    Q_PROPERTY(QStringList replies READ replies NOTIFY repliesChanged)
public:
    explicit ReplyBarDemoViewController(QObject *parent = nullptr);
    ReplyBarHost *replyBar() const { return m_replyBar; }
    QStringList replies() const { return m_replies; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void sendMessage(InputFunctionView *bar, const QString &message) override;
    void sendPicture(InputFunctionView *bar, const QImage &picture) override;

signals:
    void repliesChanged();

private:
    ReplyBarHost *m_replyBar;
    QStringList m_replies;
};
