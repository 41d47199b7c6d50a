#pragma once
#include "PageCommandEngine.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <vector>

class QAbstractAnimation;

// The element views of a page as Qt Quick items: every item whose "tag"
// property is not 0 is an element; its script is its "vcmd" property. Items are
// indexed once, in depth-first order from the page's root (the first item with a
// tag wins), since a page's items are built once and never re-parented.
// Rotation is held by the items in degrees and handed to the engine in radians.
class QuickPageElements : public PageElements
{
public:
    explicit QuickPageElements(QQuickItem *root);
    ~QuickPageElements() override;

    // Reads the item tree again (after items were added under the root).
    void reindex();
    QQuickItem *item(int id) const;

    bool contains(int id) const override;
    bool isVisible(int id) const override;
    void setVisible(int id, bool visible) override;
    std::optional<ElementGeometry> geometry(int id) const override;
    void animate(int id, const ElementGeometry &to, double seconds) override;
    QString script(int id) const override;

    // The running animation of an element, if any (tests jump it to its end).
    QAbstractAnimation *runningAnimation(int id) const;

private:
    void index(QQuickItem *item);

    QPointer<QQuickItem> m_root;
    std::vector<std::pair<int, QPointer<QQuickItem>>> m_items;  // by id
    std::vector<QPointer<QQuickItem>> m_byId;  // item of id m_firstId + index, when ids lie close
    qint64 m_firstId = 0;
    QHash<int, QPointer<QAbstractAnimation>> m_animations;
};
