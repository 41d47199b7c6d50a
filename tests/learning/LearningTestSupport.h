#pragma once
// What the learning screens' tests share: the sample lookup lists stored, the
// shared menus made afresh, items of the window by name, and a frame's worth
// of the virtual clock, a sample album's lesson screen opened.
#include "ScreenHarness.h"
#include "StandInScreen.h"

#include "AllScreens.h"
#include "LKDiandufenleiTableView.h"
#include "LKSqlParser.h"
#include "LKVideoPartTableViewController.h"
#include "LKPaixuTableView.h"
#include "LKUtileClass.h"
#include "NavigationController.h"
#include "ShellScreens.h"
#include "Storyboard.h"

#include <QJsonArray>
#include <QTest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace LearningTest {

// The start-up answer's lookup lists and the composition lists, as a launch stores them.
inline void storeLookupLists()
{
    LKUtileClass::saveAppInitWithInitDic(ScreenHarness::samples().answerFor({{"action", "app_init"}}));
}

// Each case starts with new shared menus.
inline void forgetSharedMenus()
{
    LKDiandufenleiTableView::forgetShared();
    LKPaixuTableView::forgetShared();
}

// The first visible item named name under item.
inline QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

inline QQuickItem *findInWindow(ScreenHarness &h, const QString &name)
{
    h.render();
    return findItem(h.quickWindow()->contentItem(), name);
}

// A click in the middle of the visible item of that name; false when there is none.
inline bool click(ScreenHarness &h, const QString &name)
{
    QQuickItem *item = findInWindow(h, name);
    if (!item)
        return false;
    QTest::mouseClick(h.quickWindow(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

inline ViewController *top(ScreenHarness &h)
{
    return h.navigation()->topViewController();
}

// Lets a displayed frame pass on the virtual clock (reports are shown once a frame).
inline void frame(ScreenHarness &h)
{
    h.env->clock->advance(16);
}

// The sample answer with members of the first entry of its list `listKey`
// set to values of the test's choosing (server values as they come).
inline FixtureServer::Handler firstEntryWith(const ScreenHarness &h, const QString &listKey, const QJsonObject &members)
{
    return [&h, listKey, members](const FixtureServer::Request &r) {
        FixtureServer::Reply reply = h.defaultReply(r);
        QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
        QJsonArray list = answer.value(listKey).toArray();
        QJsonObject first = list.first().toObject();
        for (auto it = members.begin(); it != members.end(); ++it)
            first.insert(it.key(), it.value());
        list.replace(0, first);
        answer.insert(listKey, list);
        reply.body = QJsonDocument(answer).toJson(QJsonDocument::Compact);
        return reply;
    };
}

// The values of one role, row by row.
inline QStringList roleColumn(const QAbstractItemModel *model, const QByteArray &role)
{
    QStringList out;
    for (int i = 0; i < model->rowCount(); ++i)
        out << ScreenHarness::role(model, i, role).toString();
    return out;
}

// An album of the sample answers' "video_album" list, by its id.
inline std::shared_ptr<LKAlbum> sampleAlbum(const QString &id)
{
    const QJsonArray list = ScreenHarness::samples().answerFor({{"action", "video_album"}}).value("list").toArray();
    for (const QJsonValue &v : list)
        if (v.toObject().value("id").toString() == id)
            return LKSqlParser::parserZhuanJiWithDic(v.toObject());
    return nullptr;
}

// The lesson screen of a sample album, pushed and shown (null if it is not).
inline LKVideoPartTableViewController *openLessons(ScreenHarness &h, const QString &albumId)
{
    auto *screen = qobject_cast<LKVideoPartTableViewController *>(
        Storyboard::main().instantiateViewControllerWithIdentifier("LKVideoPartTableViewController"));
    if (!screen)
        return nullptr;
    screen->setAlbum(sampleAlbum(albumId));
    h.navigation()->pushViewController(screen, false);
    return h.waitForView(screen) ? screen : nullptr;
}

}
