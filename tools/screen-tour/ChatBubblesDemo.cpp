/*
 * Fills a chat list with one fixed discussion of a question: two people, an answer and six
 * follow-ups. Times are measured back from now, and pictures come from the server's /static/
 * folder. fill is called from outside with the server base, while viewDidLoad only sets the
 * background.
 */
#include "ChatBubblesDemo.h"

#include "Clock.h"
#include "LKColor.h"
#include "LKSqlParser.h"
#include "Platform.h"

#include <QJsonArray>

namespace {
QJsonObject person(int id, const QString &name, const QString &face)
{
    return {{"id", id}, {"name", name}, {"face", face}};
}
}

ChatBubblesDemo::ChatBubblesDemo(QObject *parent) : ViewController(parent), m_list(new ChatPagedList(this))
{
    setTitle(QStringLiteral("答案讨论"));
}

void ChatBubblesDemo::viewDidLoad()
{
    ViewController::viewDidLoad();
    setViewBackgroundColor(LKColor::systemBackgroundColor());
}

void ChatBubblesDemo::fill(const QString &serverBase)
{
    const QString stat = serverBase + QStringLiteral("/static/");
    const QJsonObject asker = person(1001, QStringLiteral("小明同学"), stat + QStringLiteral("face1.png"));
    const QJsonObject answerer = person(1003, QStringLiteral("快乐学习"), stat + QStringLiteral("face3.png"));
    const qint64 now = qint64(Platform::clock().nowSeconds());
    // "time" is now minus ago in seconds, as a string; ago 90 means 90 s earlier. An entry without
    // a picture still carries an image object, with an empty "max".
    auto entry = [&](const QJsonObject &who, qint64 ago, const QString &text, const QString &picture = {}) {
        return QJsonObject{{"author", who},
                           {"time", QString::number(now - ago)},
                           {"text", text},
                           {"image", QJsonObject{{"max", picture.isEmpty() ? QString() : stat + picture}}}};
    };
    // The question is parsed from a dictionary with id "101" and is passed along with the
    // follow-ups below.
    const auto ask = LKSqlParser::parserAskWithDic({{"id", "101"}, {"author", asker}, {"text", QStringLiteral("1/2 + 1/3 等于多少？")}});
    chatmodel()->populateRandomDataSource();
    chatmodel()->addreplyitem(entry(answerer, 3 * 3600,
                                    QStringLiteral("先找最小公倍数 6，再通分相加：1/2 = 3/6，1/3 = 2/6，所以等于 5/6。")));
    // Listed oldest first: 3 h ago, then 3 h less 1 min and less 2 min, 40, 38 and 37 min ago, and
    // last 90 s ago.
    chatmodel()->addItemsToDataSource(
        {entry(asker, 3 * 3600 - 60, QStringLiteral("为什么最小公倍数是 6？")),
         entry(answerer, 3 * 3600 - 120, QStringLiteral("因为 2 和 3 的公倍数里最小的是 6。")),
         entry(asker, 40 * 60, QString(), QStringLiteral("pic2.jpg")),
         entry(answerer, 38 * 60, QStringLiteral("画得很清楚！再看看这张图：")),
         entry(answerer, 37 * 60, QString(), QStringLiteral("pic1.jpg")),
         entry(asker, 90, QStringLiteral("明白了，谢谢！"))},
        ask);
}
