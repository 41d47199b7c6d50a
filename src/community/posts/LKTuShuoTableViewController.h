#pragma once
#include "LKJiaoliuTableViewCell2.h"
#include "LKPagedList.h"
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

// The picture posts of one category (`parentid`, set with the title by the
// opener before the push), ten at a time in the server's order, through the
// shared paged list: pull-down for the first page, load-more for the next.
// A row, or its reply button ("replyPicNoti" while the list is in front),
// opens the post's detail; the compose button opens the composer for this
// category (signed in only: the login screen otherwise).
class LKTuShuoTableViewController : public ViewController, public LKJiaoliuTableViewCell2Delegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(uint parentid READ parentid WRITE setParentid NOTIFY parentidChanged)
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
    Q_PROPERTY(int start READ start NOTIFY startChanged)
public:
    static inline const QString kDetailIdentifier = QStringLiteral("LKTushuoDetailTableViewController");
    static inline const QString kComposerIdentifier = QStringLiteral("LKPicPostViewController");

    explicit LKTuShuoTableViewController(QObject *parent = nullptr);

    uint parentid() const { return m_parentid; }
    void setParentid(uint parentid);
    LKPagedList *list() const { return m_list; }
    // The posts shown (`pics`).
    const LKList<LKPic> &pics() const { return m_list->rows()->rows(); }
    // `start` of the last page asked.
    int start() const { return m_list->start(); }

    void viewDidLoad() override;

    // The compose button.
    Q_INVOKABLE void rightBarButtonItemClicked();
    // A row tapped: the post's detail.
    Q_INVOKABLE void didSelectRowAtIndex(int row);
    // "replyPicNoti": the detail of the post it carries.
    void replyPicNoti(const QVariant &object);
    void touchedUserheaderImageWithUserid(const QString &userid) override;

signals:
    void parentidChanged();
    void startChanged();

private:
    void openDetail(const std::shared_ptr<LKPic> &pic);

    uint m_parentid = 0;
    LKPagedListOf<LKPic> *m_list;
};
