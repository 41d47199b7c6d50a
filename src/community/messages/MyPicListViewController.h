#pragma once
#include "LKJiaoliuTableViewCell2.h"
#include "LKPagedList.h"
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

// What my posts and my favourites share: the signed-in pupil's picture posts
// ten at a time in the shared post cell, through the shared paged list (its
// request the subclass's), the empty-list picture while there are none, a
// row (or its reply button, "replyPicNoti" while the list is in front)
// opening the post's detail and an avatar that user's page. Opened only for
// a signed-in pupil (the me tab's sign-in gate).
class MyPicListViewController : public ViewController, public LKJiaoliuTableViewCell2Delegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
    Q_PROPERTY(int start READ start NOTIFY startChanged)
    // Whether the empty-list picture shows (no posts held).
    Q_PROPERTY(bool empty READ isEmpty NOTIFY emptyChanged)
public:
    static inline const QString kDetailIdentifier = QStringLiteral("LKTushuoDetailTableViewController");

    LKPagedList *list() const { return m_list; }
    // The posts shown (`pics`).
    const LKList<LKPic> &pics() const { return m_list->rows()->rows(); }
    // `start` of the last page asked.
    int start() const { return m_list->start(); }
    bool isEmpty() const { return m_list->rows()->rowCount() == 0; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // A row tapped: the post's detail.
    Q_INVOKABLE void didSelectRowAtIndex(int row);
    // The post's detail, pushed.
    void gotoPicDetailWithPic(const std::shared_ptr<LKPic> &pic);
    void touchedUserheaderImageWithUserid(const QString &userid) override;

signals:
    void startChanged();
    void emptyChanged();

protected:
    using ListRequest = void (*)(uint start, uint length, std::function<void(const LKList<LKPic> &)> callback,
                                 std::function<void()> onFailure);
    MyPicListViewController(const QString &title, ListRequest request, QObject *parent);

    LKPagedListOf<LKPic> *m_list;

private:
    QString m_title;
};
