#pragma once
// How the window's text items show the texts they are given: a text from the
// server must be shown as it came, as plain text, never read as markup (its
// tags applied, an <img> address fetched, an entity turned into its character).
// Only a Text item whose textFormat is Text.PlainText shows every text so.
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <functional>

namespace ShownText {

// Text.PlainText, as a Text item's textFormat reads.
constexpr int kPlainText = 0;

inline bool isTextItem(const QQuickItem *item)
{
    return item && item->inherits("QQuickText");
}

inline bool readsPlainText(const QQuickItem *item)
{
    return item->property("textFormat").toInt() == kPlainText;
}

// Whether each text item named in names is under item and reads its text as
// plain text (shown or not).
inline bool allPlainText(QQuickItem *item, const QStringList &names)
{
    for (const QString &name : names) {
        auto *text = item ? item->findChild<QQuickItem *>(name) : nullptr;
        if (!isTextItem(text) || !readsPlainText(text))
            return false;
    }
    return true;
}

// What a line of text items shows: the texts of its visible text items in the
// order they stand, each followed by "(markup)" when its item reads it as
// anything but plain text.
inline QString line(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return {};
    if (isTextItem(item))
        return item->property("text").toString() + (readsPlainText(item) ? QString() : QStringLiteral("(markup)"));
    QString out;
    for (QQuickItem *child : item->childItems())
        out += line(child);
    return out;
}

// Every visible text item under root whose text holds part: its text,
// followed by "(markup)" when its item reads it as anything but plain text;
// sorted, each text once.
inline QStringList holding(QQuickItem *root, const QString &part)
{
    QStringList out;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (isTextItem(item)) {
            const QString text = item->property("text").toString();
            if (text.contains(part))
                out << text + (readsPlainText(item) ? QString() : QStringLiteral("(markup)"));
        }
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    if (root)
        walk(root);
    out.sort();
    out.removeDuplicates();
    return out;
}

}
