/*
 * Static helpers that turn an LKNews into what a news row shows. picturesOf keeps the first three
 * picture entries as URLs, and the reuse identifier, row height, photo-browser list and "pictures"
 * role all follow from that list's size. The category name is looked up in the stored news
 * categories by the article's parent.
 */
#include "LKNewsTableViewCell.h"

#include "JsonValue.h"
#include "LKUtileClass.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

QList<QUrl> LKNewsTableViewCell::picturesOf(const LKNews &news)
{
    QList<QUrl> out;
    for (const QJsonValue &v : news.pictures) {
        // Entries past the third are ignored; for example, five entries give three URLs.
        if (out.size() == 3)
            break;
        out << QUrl(JsonValue::textForm(v));
    }
    return out;
}

QString LKNewsTableViewCell::reuseIdentifierForNews(const LKNews &news)
{
    // 0 pictures give kNoImages, 1 or 2 give kCell1, and 3 give kCell2.
    switch (picturesOf(news).size()) {
    case 0:
        return kNoImages;
    case 1:
    case 2:
        return kCell1;
    default:
        return kCell2;
    }
}

double LKNewsTableViewCell::heightForRowWithNews(const LKNews &news)
{
    // Only exactly one picture gives 90; zero, two or three give 160.
    return picturesOf(news).size() == 1 ? 90 : 160;
}

QString LKNewsTableViewCell::categoryNameWithParent(const QJsonValue &parent)
{
    const std::optional<QJsonArray> categories = LKUtileClass::newsDic();
    if (!categories)
        return {};
    const QString id = JsonValue::textForm(parent);
    for (const QJsonValue &v : *categories) {
        const QJsonObject entry = v.toObject();
        // Both ids are compared in textForm, entries without an id are skipped, and the first
        // match wins.
        if (entry.contains(QStringLiteral("id")) && JsonValue::textForm(entry.value(QStringLiteral("id"))) == id)
            return JsonValue::textForm(entry.value(QStringLiteral("name")));
    }
    return {};
}

QList<PhotoBrowser::Picture> LKNewsTableViewCell::browserPictures(const LKNews &news)
{
    QList<QUrl> pictures = picturesOf(news);
    // The one-picture row shows (and browses) the first picture alone.
    if (pictures.size() < 3)
        pictures = pictures.mid(0, 1);
    QList<PhotoBrowser::Picture> out;
    for (const QUrl &url : pictures)
        out.append({url, url});
    return out;
}

PhotoBrowser *LKNewsTableViewCell::touchImageAtIndex(const LKNews &news, int index, ViewController *from)
{
    return PhotoBrowser::show(browserPictures(news), index, from);
}

const LKListModelOf<LKNews>::Roles &LKNewsTableViewCell::roles()
{
    using T = LKNewsTableViewCell;
    static const LKListModelOf<LKNews>::Roles table{
        {"reuseIdentifier", [](const LKNews &n) { return QVariant(T::reuseIdentifierForNews(n)); }},
        {"title", [](const LKNews &n) { return QVariant(JsonValue::textForm(n.title)); }},
        {"parentName", [](const LKNews &n) { return QVariant(T::categoryNameWithParent(n.parent)); }},
        {"count", [](const LKNews &n) { return QVariant(JsonValue::textForm(n.count)); }},
        {"pictures",
         [](const LKNews &n) {
             QStringList urls;
             for (const QUrl &u : T::picturesOf(n))
                 urls << u.toString();
             return QVariant(urls);
         }},
        {"newsid", [](const LKNews &n) { return QVariant(JsonValue::textForm(n.newsid)); }},
    };
    return table;
}
