#pragma once
#include "LKModels.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// What the learning screens make of the server's lists, kept apart from the
// screens: the filter choices of an album list and the filtering itself, the
// orders of the sort menu and of a book's parts, the size text's two colours,
// and the Courses tab's answer. Every value read here comes from the server and
// may be of any JSON type.
namespace LearningLists {

// {"id": "0", "name": "全部"}: the first choice of every filter.
QJsonObject allChoice();
// The choices of one filter: "全部", then, for each id in order, the entry of
// the stored lookup list whose "id" equals it as text, once each; an id the
// list does not hold adds nothing. Entries are {"id", "name"} of text.
QJsonArray choicesFor(const QStringList &ids, const std::optional<QJsonArray> &stored);
// Whether a value passes a filter: nothing chosen (a null text), "0", or equal as text.
bool passes(const QString &chosen, const QString &value);
// The row of a choice list that a chooser highlights for the chosen id: the
// entry with that id, the first row when nothing or "0" is chosen, none (-1)
// for an id the list does not hold.
int highlightedRow(const QJsonArray &choices, const QString &chosen);
// A lookup list of the start-up answer as stored ("book_grade", ...), read
// directly from the user defaults; nothing when none is stored.
std::optional<QJsonArray> storedList(const QString &key);
// The name of the entry with that id in a lookup list (empty when none).
QString nameOf(const std::optional<QJsonArray> &list, const QString &id);

// The sort menu's entries, by row: "默认排序" ... "完成度排序".
const QList<QPair<QString, QString>> &sortEntries();
// Albums ordered by the integer value of the sort's field, largest first
// (equal values keep their order); "完成度排序" (5) and unknown sorts keep the order.
LKList<LKBookAlbum> sortedAlbums(const LKList<LKBookAlbum> &albums, int sort);
// Parts in ascending order of the integer value of `partid` ("2" before "10").
LKList<LKBookPart> sortedParts(const LKList<LKBookPart> &parts);
// A size text in two parts: all but its last two characters (drawn orange) and
// the last two (the unit); a text of fewer than three characters is not coloured.
struct SizeText {
    QString number;
    QString unit;
};
SizeText splitSizeText(const QString &size);

// The Courses tab's content ("app_init_learn"): each list taken only when the
// answer holds an array there (else empty); banner items that are no objects
// read as empty items.
struct LearnContent {
    LKList<LKDdxx> bookclass;
    LKList<LKAlbum> videolist;
    QList<QJsonObject> lunboList;
};
LearnContent learnContentWithAnswer(const QJsonObject &answer);

}
