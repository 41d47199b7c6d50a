#include "QuickPageElements.h"

#include "LKModelView.h"

#include <QParallelAnimationGroup>
#include <algorithm>
#include <QPropertyAnimation>
#include <climits>
#include <cmath>
#include <numbers>

QuickPageElements::QuickPageElements(QQuickItem *root) : m_root(root)
{
    reindex();
}

QuickPageElements::~QuickPageElements()
{
    for (const auto &a : std::as_const(m_animations))
        if (a)
            a->stop();
}

void QuickPageElements::reindex()
{
    m_items.clear();
    if (m_root)
        index(m_root);
    // Sorted by id, the first in depth-first order first among equal ids.
    std::stable_sort(m_items.begin(), m_items.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // The ids of a page mostly lie close together: then a table by id finds an
    // item at once, else the search in the sorted list does.
    m_byId.clear();
    m_firstId = 0;
    if (!m_items.empty()) {
        const qint64 first = m_items.front().first;
        const qint64 span = qint64(m_items.back().first) - first + 1;
        if (span <= qint64(m_items.size()) * 4 + 64) {
            m_firstId = first;
            m_byId.resize(size_t(span));
            for (const auto &[id, item] : m_items)
                if (!m_byId[size_t(id - first)])
                    m_byId[size_t(id - first)] = item;
        }
    }
}

void QuickPageElements::index(QQuickItem *item)
{
    const int tag = item->property("tag").toInt();
    if (tag != 0)
        m_items.emplace_back(tag, item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        index(child);
}

QQuickItem *QuickPageElements::item(int id) const
{
    if (id == 0)
        return nullptr;
    if (!m_byId.empty()) {
        const qint64 at = qint64(id) - m_firstId;
        return at >= 0 && at < qint64(m_byId.size()) ? m_byId[size_t(at)].data() : nullptr;
    }
    const auto it = std::lower_bound(m_items.cbegin(), m_items.cend(), id,
                                     [](const auto &entry, int key) { return entry.first < key; });
    return it == m_items.cend() || it->first != id ? nullptr : it->second.data();
}

bool QuickPageElements::contains(int id) const
{
    return item(id) != nullptr;
}

// Shown or hidden is the element's own flag: a shown element inside a hidden
// parent counts as shown (QQuickItem::isVisible would say it is not).
bool QuickPageElements::isVisible(int id) const
{
    QQuickItem *i = item(id);
    if (auto *element = qobject_cast<LKElementItem *>(i))
        return element->isShown();
    return i && i->isVisible();
}

void QuickPageElements::setVisible(int id, bool visible)
{
    QQuickItem *i = item(id);
    if (auto *element = qobject_cast<LKElementItem *>(i))
        element->setShown(visible);
    else if (i)
        i->setVisible(visible);
}

std::optional<ElementGeometry> QuickPageElements::geometry(int id) const
{
    QQuickItem *i = item(id);
    if (!i)
        return std::nullopt;
    ElementGeometry g;
    g.x = i->x();
    g.y = i->y();
    g.width = i->width();
    g.height = i->height();
    // The angle as a rotation transform reports it: atan2 of its b and a entries.
    const double rad = i->rotation() / 180.0 * std::numbers::pi;
    g.rotation = std::atan2(std::sin(rad), std::cos(rad));
    g.alpha = i->opacity();
    return g;
}

void QuickPageElements::animate(int id, const ElementGeometry &to, double seconds)
{
    QQuickItem *i = item(id);
    if (!i)
        return;
    if (QAbstractAnimation *running = m_animations.value(id))
        running->stop();  // a new animation takes over from the values shown now
    const double degrees = to.rotation * 180.0 / std::numbers::pi;
    if (seconds <= 0) {
        i->setX(to.x);
        i->setY(to.y);
        i->setWidth(to.width);
        i->setHeight(to.height);
        i->setRotation(degrees);
        i->setOpacity(to.alpha);
        return;
    }
    auto *group = new QParallelAnimationGroup(i);
    const int ms = int(qMin(seconds * 1000.0, double(INT_MAX)));
    auto add = [&](const char *property, double value) {
        auto *a = new QPropertyAnimation(i, property, group);
        a->setDuration(ms);
        a->setEndValue(value);
        a->setEasingCurve(QEasingCurve::InOutQuad);
        group->addAnimation(a);
    };
    add("x", to.x);
    add("y", to.y);
    add("width", to.width);
    add("height", to.height);
    add("rotation", degrees);
    add("opacity", to.alpha);
    m_animations.insert(id, group);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

QString QuickPageElements::script(int id) const
{
    QQuickItem *i = item(id);
    if (!i)
        return {};
    const QString s = i->property("vcmd").toString();
    return PageScript::isHotSpotScript(s) ? s : QString();
}

QAbstractAnimation *QuickPageElements::runningAnimation(int id) const
{
    return m_animations.value(id);
}
