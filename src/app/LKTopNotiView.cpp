/*
 * The push banner. install hands LKUtileClass a presenter that stores the event in the single
 * banner of the key window and runs show's timeline: a delay, then a slide down, a pause, and a
 * slide back up. The event's "action" (1 to 9) picks the headline, the detail line, the kind word
 * and the screen opened on a tap. The "parent" field becomes that screen's identifying property.
 * selectedTheNoti pushes that screen onto the current screen's navigation stack. returnBack
 * dismisses whatever the front screen presents.
 */
#include "LKTopNotiView.h"

#include "Clock.h"
#include "JsonValue.h"
#include "LKUtileClass.h"
#include "Log.h"
#include "NavigationController.h"
#include "Platform.h"
#include "Storyboard.h"
#include "Window.h"

#include <QCoreApplication>

namespace {
// Actions outside 0..9, or values that are not integers, give -1. Both -1 and 0 fall to the
// default branches, which give empty text and no target.
int kindOf(const QJsonObject &event)
{
    const qint64 action = JsonValue::integerValue(event.value(QStringLiteral("action")));
    return action >= 0 && action <= 9 ? int(action) : -1;
}

// Empty when "author" is missing or not an object; the headlines then start with no name.
QString authorName(const QJsonObject &event)
{
    const QJsonValue author = event.value(QStringLiteral("author"));
    return author.isObject() ? JsonValue::textForm(author.toObject().value(QStringLiteral("name"))) : QString();
}

QString itemText(const QJsonObject &event)
{
    const QJsonValue item = event.value(QStringLiteral("item"));
    return item.isObject() ? JsonValue::textForm(item.toObject().value(QStringLiteral("text"))) : QString();
}
}

// The banner lives under the key window. If the key window changes, the old banner is deleted and
// a new one is made there. With no key window it is parented to the application object, and it is
// replaced once a key window exists.
LKTopNotiView *LKTopNotiView::shareTopNoti()
{
    static QPointer<LKTopNotiView> banner;
    Window *key = Window::keyWindow();
    if (banner && key && banner->parent() != key)
        delete banner.data();  // the banner of an earlier window (tests make one window each)
    if (!banner) {
        banner = new LKTopNotiView;
        if (key)
            key->addSubview(banner);
        else
            banner->setParent(QCoreApplication::instance());
    }
    return banner;
}

void LKTopNotiView::install()
{
    // Each event shows on the same banner and overwrites the previous message.
    LKUtileClass::setTopNotiPresenter([](const QJsonObject &event) {
        LKTopNotiView *banner = shareTopNoti();
        banner->setMessage(event);
        banner->show();
    });
}

LKTopNotiView::LKTopNotiView(QObject *parent)
    : ViewController(parent)
{
}

const QHash<QString, QString> &LKTopNotiView::categorys()
{
    static const QHash<QString, QString> words{
        {QStringLiteral("1"), QStringLiteral("【问答】")}, {QStringLiteral("2"), QStringLiteral("【问答】")},
        {QStringLiteral("3"), QStringLiteral("【图说】")}, {QStringLiteral("4"), QStringLiteral("【今日】")},
        {QStringLiteral("5"), QStringLiteral("【好友】")}, {QStringLiteral("6"), QStringLiteral("【问答】")},
        {QStringLiteral("7"), QStringLiteral("【图说】")}, {QStringLiteral("8"), QStringLiteral("【好友】")},
        {QStringLiteral("9"), QStringLiteral("【好友】")},
    };
    return words;
}

// Unknown actions, 0 included, give an empty word, since QHash::value returns a
// default-constructed QString.
QString LKTopNotiView::kindWord(const QJsonObject &event)
{
    // By the integer value's text: "action" 5 (a number) finds "5" as "5" (text) does.
    return categorys().value(QString::number(JsonValue::integerValue(event.value(QStringLiteral("action")))));
}

QString LKTopNotiView::lineFor(const QJsonObject &event)
{
    const QString name = authorName(event);
    switch (kindOf(event)) {
    case 1: return QStringLiteral("%1回复了你的帖子：").arg(name);
    case 2: return QStringLiteral("%1回复了你：").arg(name);
    case 3: return QStringLiteral("%1回复了你的图片：").arg(name);
    case 4: return QStringLiteral("%1回复了你的资讯：").arg(name);
    case 5: return QStringLiteral("%1发来消息：").arg(name);
    case 6: return QStringLiteral("%1采纳了你的回复").arg(name);
    case 7: return QStringLiteral("图片被评精华");
    case 8: return QStringLiteral("%1请求添加你为好友").arg(name);
    case 9: return QStringLiteral("%1通过了你的申请").arg(name);
    default: return {};
    }
}

QString LKTopNotiView::detailFor(const QJsonObject &event)
{
    const int kind = kindOf(event);
    // Kinds 1 to 7 show the text of "item", which is empty when it is missing.
    if (kind >= 1 && kind <= 7)
        return itemText(event);
    if (kind == 8)
        return QStringLiteral("点击同意");
    if (kind == 9)
        return QStringLiteral("你和%1已是好友，点击发送消息").arg(authorName(event));
    return {};
}

LKTopNotiView::Target LKTopNotiView::targetFor(const QJsonObject &event)
{
    const QString parent = JsonValue::textForm(event.value(QStringLiteral("parent")));
    // Kind 0 or -1 gives an empty identifier, and selectedTheNoti then opens nothing.
    switch (kindOf(event)) {
    case 1:
    case 6: return {QStringLiteral("LKWendaDetailTableViewController"), {{QStringLiteral("askid"), parent}}};
    case 2:
        // A reply opens the discussion list with its text shown ("showtext").
        return {QStringLiteral("LKAskDiscussListTableViewController"),
                {{QStringLiteral("replyid"), parent}, {QStringLiteral("showtext"), true}}};
    case 3:
    case 7: return {QStringLiteral("LKTushuoDetailTableViewController"), {{QStringLiteral("picid"), parent}}};
    case 4: return {QStringLiteral("LKNewsDetailTableViewController"), {{QStringLiteral("newsid"), parent}}};
    case 5: return {QStringLiteral("LKFriendDiscussTableViewController"), {{QStringLiteral("friendid"), parent}}};
    case 8:
    // Friend requests and acceptances open the other user's "me" screen by "userid".
    case 9: return {QStringLiteral("LKFourthTableViewController"), {{QStringLiteral("userid"), parent}}};
    default: return {};
    }
}

void LKTopNotiView::setMessage(const QJsonObject &event)
{
    m_message = event;
    emit messageChanged();
}

// Only records the goal and the duration; the view animates on frameChanged.
void LKTopNotiView::slideTo(double y, int durationMs)
{
    m_y = y;
    m_duration = durationMs;
    emit frameChanged();
}

void LKTopNotiView::show()
{
    Clock &clock = Platform::clock();
    // Timeline: after kShowDelayMs it slides to y 0 over kSlideDownMs. It then stays for
    // kHideAfterMs after the slide ends, and hide runs.
    clock.schedule(kShowDelayMs, this, [this] {
        slideTo(0, kSlideDownMs);
        Platform::clock().schedule(kSlideDownMs, this, [this] {
            Platform::clock().schedule(kHideAfterMs, this, [this] { hide(); });
        });
    });
}

void LKTopNotiView::hide()
{
    // Moves it up by its own height, fully off the top edge.
    slideTo(-kHeight, kSlideUpMs);
}

void LKTopNotiView::selectedTheNoti()
{
    Log::write(QStringLiteral("clickedTheNoti"));
    auto *screen = qobject_cast<ViewController *>(LKUtileClass::parentController());
    const Target target = targetFor(m_message);
    // Only onto a navigation stack of the window's own screens. A screen the
    // user sees without one opens nothing, and neither does one inside a
    // presentation: the sign-in screen comes in a navigation controller of its
    // own (LKUtileClass::showLoginView), and the event's screen pushed there
    // would belong to the sign-in, pupil or not.
    if (!screen || !screen->navigationController() || screen->presentingViewController() || target.identifier.isEmpty())
        return;
    // A null result, for example an identifier the storyboard does not know, ends the tap quietly.
    ViewController *vc = Storyboard::main().instantiate(target.identifier, target.properties);
    if (!vc)
        return;
    // The pushed detail screen covers the tab bar.
    vc->setHidesBottomBarWhenPushed(true);
    screen->showViewController(vc, this);
}

void LKTopNotiView::returnBack()
{
    // Dismisses only what the front screen presents; with nothing presented the call does nothing.
    auto *front = qobject_cast<ViewController *>(LKUtileClass::getCurrentVC());
    if (front && front->presentedViewController())
        front->dismissViewControllerAnimated(true);
}
