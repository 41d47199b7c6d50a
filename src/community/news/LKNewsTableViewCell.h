#pragma once
#include "LKListModel.h"
#include "LKModels.h"
#include "PhotoBrowser.h"

#include <QList>
#include <QString>

class ViewController;

// The rows of the news list. An article is laid out by how many pictures it
// has: none in a plain row ("noImagesNewsCell": the title in up to three lines
// and the category name under it, 160 high), one or two in the one-picture row
// (LKNewsTableViewCell1: the first picture only, 90 high for one, 160 for
// two), three in the three-picture row (LKNewsTableViewCell2, 160 high). Each
// row shows the title, the reply count and the category name, which is the
// `name` of the first entry of the stored news categories whose `id` equals
// the article's `parent` (as text); no entry, or no stored categories, gives
// no name, and the row shows none (a row shown for another article before
// keeps nothing of it: every value is its own article's).
//
// A tap on a picture opens the photo browser: over the first picture alone
// in the one-picture row, over the three pictures at the one tapped in the
// three-picture row; each picture stands in for itself while it loads.
class LKNewsTableViewCell
{
public:
    // The reuse identifiers of the three layouts (the role "reuseIdentifier").
    static inline const QString kNoImages = QStringLiteral("noImagesNewsCell");
    static inline const QString kCell1 = QStringLiteral("LKNewsTableViewCell1");
    static inline const QString kCell2 = QStringLiteral("LKNewsTableViewCell2");

    static QString reuseIdentifierForNews(const LKNews &news);
    static double heightForRowWithNews(const LKNews &news);
    // The category's name, or empty when it is not found.
    static QString categoryNameWithParent(const QJsonValue &parent);
    // The picture addresses of the article that are text (at most three).
    static QList<QUrl> picturesOf(const LKNews &news);
    // What the photo browser shows for a tap on the row's picture at index
    // (empty: nothing to show), and the index it starts at.
    static QList<PhotoBrowser::Picture> browserPictures(const LKNews &news);
    // Opens the photo browser for a tap on picture index of the row, from `from`.
    static PhotoBrowser *touchImageAtIndex(const LKNews &news, int index, ViewController *from);

    // The roles of a news row: "reuseIdentifier", "title", "parentName",
    // "count", "pictures" (addresses as text), and the row height.
    static const LKListModelOf<LKNews>::Roles &roles();
};
