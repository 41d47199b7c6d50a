#pragma once
#include "LKModels.h"
#include "LKPagedList.h"
#include "ViewController.h"

#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

class AlertView;

// "我的消息": the signed-in pupil's messages ten at a time through the shared
// paged list, the first page asked again every time the screen is about to
// appear (so coming back from an opened message shows its new read state).
// A row opens the screen its kind is about and marks the message read
// ("messageids"); a swipe deletes one message, the bar button all loaded ones.
// A deletion removes its own message's row when the server agrees, wherever
// that row is by then; a deletion that fails leaves its row.
class LKMyMessageTableViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
    Q_PROPERTY(int start READ start NOTIFY startChanged)
public:
    // The screen a message opens: its storyboard identifier and key
    // properties (an empty identifier: nothing opens).
    struct Target {
        QString identifier;
        QVariantMap properties;
        bool hidesTabBar = false;
    };
    static Target targetFor(const LKMessage &message);

    explicit LKMyMessageTableViewController(QObject *parent = nullptr);

    LKPagedList *list() const { return m_list; }
    // The messages shown (`messages`), in the server's order.
    const LKList<LKMessage> &messages() const { return m_list->rows()->rows(); }
    // `start` of the last page asked.
    int start() const { return m_list->start(); }
    // Whether a first page has arrived (the delete-all button acts only then).
    bool hasFirstPage() const { return m_hasFirstPage; }
    // The delete-all confirmation while it is up (else nullptr).
    AlertView *deleteAllAlert() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The pull-down, started every time the screen is about to appear.
    void setupfresh();
    // A row tapped: marked read, its screen opened.
    Q_INVOKABLE void didSelectRowAtIndex(int row);
    // The swipe's "删除" on a row.
    Q_INVOKABLE void deleteRow(int row);
    // The bar button: asks "点击“确定”将删除所有消息", then deletes every loaded message.
    Q_INVOKABLE void deleteAllMessages();

signals:
    void startChanged();

private:
    void deleteMessage(const std::shared_ptr<LKMessage> &message);
    void deleteAllConfirmed();
    void refreshReadIds();

    LKPagedListOf<LKMessage> *m_list;
    QSet<QString> m_readIds;
    AlertView *m_deleteAllAlert = nullptr;
    bool m_hasFirstPage = false;
};
