// The pupil's day, step after step, each against the sample server's answers
// (sample/answers) and what the sample server pushes (sample/push).
#include "Journey.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>

namespace {

// The window opens on the tab bar with its five tabs.
bool startsOnTheTabBar(Journey &j)
{
    for (const char *tab : {"首页", "课程", "交流", "资讯", "我的"})
        if (!j.shows(QString::fromUtf8(tab)))
            return false;
    return true;
}

// The exchange feed's "随手拍" button opens the photo posts at their first page.
bool opensThePhotoPosts(Journey &j)
{
    return j.tap(QStringLiteral("交流")) && j.tap(QStringLiteral("随手拍"))
        && j.shows(QStringLiteral("今天和妈妈一起做了蛋糕"));
}

// Dragging the list up brings the second page's posts.
bool scrollsToTheSecondPage(Journey &j)
{
    const QString secondPage = QStringLiteral("手工课的剪纸作品");
    for (int drags = 0; drags < 12; ++drags) {
        if (j.seenWithin(secondPage, 500))
            return true;
        j.drag({187, 560}, {187, 200});
    }
    return j.shows(secondPage);
}

// Writing a post asks a signed-out pupil to sign in first: the login screen,
// the pupil's name and password, "登录"; the login screen goes.
bool signsIn(Journey &j)
{
    if (!j.tap(QStringLiteral("rightBarButton0")) || !j.shows(QStringLiteral("请输入用户名")))
        return false;
    return j.type(QStringLiteral("userNameTextfield"), QStringLiteral("xiaoming"))
        && j.type(QStringLiteral("passwordTextField"), QStringLiteral("123456"))
        && j.tap(QStringLiteral("loginButton")) && j.showsNot(QStringLiteral("loginButton"))
        && j.shows(QStringLiteral("随手拍"));
}

// Signed in, the same button opens the composer: a picture from the photo
// library takes the first place (the add tile moves on), a line of text.
bool composesAPicturePost(Journey &j)
{
    if (!j.tap(QStringLiteral("rightBarButton0")) || !j.shows(QStringLiteral("编辑内容")))
        return false;
    QQuickItem *add = j.find(QStringLiteral("addTile"));
    const qreal emptyX = add ? add->mapToScene(QPointF(0, 0)).x() : -1;
    if (!j.tap(QStringLiteral("addTile")) || !j.tap(QStringLiteral("从手机相册选择")))
        return false;
    // The photo library: the first picture, then "完成(1/...)".
    if (!j.tapAt(QStringLiteral("grid"), QPointF(30, 30)))
        return false;
    auto chosenOne = [&j] {
        for (const QString &t : j.textsOnScreen())
            if (t.startsWith(QStringLiteral("完成(1/")))
                return true;
        return false;
    };
    if (!j.waitFor(chosenOne, QStringLiteral("one picture chosen")) || !j.tap(QStringLiteral("doneButton"))
        || !j.showsNot(QStringLiteral("grid")))
        return false;
    auto addMovedOn = [&j, emptyX] {
        QQuickItem *add = j.find(QStringLiteral("addTile"));
        return add && add->mapToScene(QPointF(0, 0)).x() > emptyX + add->width() / 2;
    };
    if (!j.waitFor(addMovedOn, QStringLiteral("picture before the add tile")))
        return false;
    return j.type(QStringLiteral("textView"), QStringLiteral("放学路上的晚霞"))
        && j.shows(QStringLiteral("放学路上的晚霞"));
}

// The composer's back arrow returns to the posts.
bool leavesTheComposer(Journey &j)
{
    return j.tap(QStringLiteral("backButton")) && j.showsNot(QStringLiteral("编辑内容"))
        && j.shows(QStringLiteral("随手拍"));
}

// An event pushed over the push link (a reply to the pupil's picture) slides
// the banner in with who replied and what; a few seconds later it slides away.
bool getsAPushedBanner(Journey &j)
{
    // The link opens after the sign-in; the server says how many links an event reached.
    auto reachedOne = [&j] {
        QByteArray answer;
        return j.post(QStringLiteral("/push/3"), {}, &answer)
            && QJsonDocument::fromJson(answer).object().value(QStringLiteral("links")).toInt() > 0;
    };
    if (!j.waitFor(reachedOne, QStringLiteral("open push link")))
        return false;
    return j.shows(QStringLiteral("【图说】")) && j.shows(QStringLiteral("欣欣向荣回复了你的图片："))
        && j.shows(QStringLiteral("这张照片拍得真好看！")) && j.showsNot(QStringLiteral("topNoti"));
}

// Back on the exchange feed, "问作业" opens the questions at their first page.
bool readsTheQuestions(Journey &j)
{
    return j.tap(QStringLiteral("backButton")) && j.tap(QStringLiteral("问作业"))
        && j.shows(QStringLiteral("这道分数加减法怎么算？1/2 + 1/3 等于多少？"));
}


// The me tab's "我的消息" lists the pupil's messages; the back arrow returns.
bool readsTheMessages(Journey &j)
{
    return j.tap(QStringLiteral("我的")) && j.tap(QStringLiteral("myIcon2"))
        && j.shows(QStringLiteral("回答了你的问题")) && j.tap(QStringLiteral("backButton"))
        && j.showsNot(QStringLiteral("回答了你的问题")) && j.shows(QStringLiteral("myIcon3"));
}

// "我的好友" lists the friends; a friend's row opens the chat, and a typed
// line sent with "发送" shows as the pupil's own bubble.
bool chatsWithAFriend(Journey &j)
{
    return j.tap(QStringLiteral("myIcon3")) && j.tap(QStringLiteral("雨后彩虹"))
        && j.shows(QStringLiteral("明白了，谢谢你！")) && j.type(QStringLiteral("replyBarTextView"), QStringLiteral("明天见"))
        && j.tap(QStringLiteral("sendButton")) && j.shows(QStringLiteral("明天见"))
        && j.tap(QStringLiteral("backButton")) && j.tap(QStringLiteral("backButton"))
        && j.shows(QStringLiteral("setUpButton"));
}

// The Courses tab: a class opens its textbooks, a textbook its parts; a tap
// downloads a part from the sample server ("下载完成" once it is in) and a
// second tap opens it in the reader over the list. Back to the me tab.
bool readsATextbook(Journey &j)
{
    const QString part = QStringLiteral("第一课 春晓（识字）");
    const QString done = QStringLiteral("下载完成");
    return j.tap(QStringLiteral("课程")) && j.tap(QStringLiteral("小学语文")) && j.tap(QStringLiteral("语文 一年级上册"))
        && j.tap(part) && j.shows(done) && j.tap(part) && j.showsNot(done) && j.shows(part)
        && j.tap(QStringLiteral("backButton")) && j.shows(done) && j.tap(QStringLiteral("backButton"))
        && j.tap(QStringLiteral("backButton")) && j.shows(QStringLiteral("名师课堂"))
        && j.tap(QStringLiteral("我的")) && j.shows(QStringLiteral("setUpButton"));
}

// The settings' "退出登录" signs the pupil out: the me tab reads "未登录".
bool signsOut(Journey &j)
{
    return j.tap(QStringLiteral("setUpButton")) && j.tap(QStringLiteral("退出登录"))
        && j.shows(QStringLiteral("未登录"));
}
}

const QList<JourneyStep> &pupilsDay()
{
    static const QList<JourneyStep> steps{
        {QStringLiteral("start"), startsOnTheTabBar},
        {QStringLiteral("photo-posts"), opensThePhotoPosts},
        {QStringLiteral("photo-posts-second-page"), scrollsToTheSecondPage},
        {QStringLiteral("sign-in"), signsIn},
        {QStringLiteral("compose-a-picture-post"), composesAPicturePost},
        {QStringLiteral("leave-the-composer"), leavesTheComposer},
        {QStringLiteral("pushed-banner"), getsAPushedBanner},
        {QStringLiteral("questions"), readsTheQuestions},
        {QStringLiteral("messages"), readsTheMessages},
        {QStringLiteral("chat"), chatsWithAFriend},
        {QStringLiteral("textbook"), readsATextbook},
        {QStringLiteral("sign-out"), signsOut},
    };
    return steps;
}
