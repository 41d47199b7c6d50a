/*
 * Holds one storyboard's screen factories by identifier and its segues keyed
 * "SourceClass/identifier". instantiate() builds through instantiateViewControllerWithIdentifier,
 * which calls awakeFromNib, then writes each property through the meta-object system. If any write
 * fails, it deletes the screen. segueFor walks base classes the same way ScreenViews::urlFor does.
 */
#include "Storyboard.h"

#include "Log.h"
#include "ViewController.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <algorithm>

Storyboard &Storyboard::storyboardWithName(const QString &)
{
    // The name is ignored; every name gives the main storyboard.
    return main();
}

Storyboard &Storyboard::main()
{
    static Storyboard s;
    return s;
}

void Storyboard::registerFactory(const QString &identifier, Factory factory)
{
    // Inserting under an existing identifier replaces its factory.
    m_factories.insert(identifier, std::move(factory));
}

ViewController *Storyboard::instantiateViewControllerWithIdentifier(const QString &identifier) const
{
    const auto it = m_factories.constFind(identifier);
    if (it == m_factories.constEnd()) {
        Log::write(QStringLiteral("Storyboard doesn't contain a view controller with identifier '%1'").arg(identifier));
        return nullptr;
    }
    ViewController *vc = it.value()();
    // A factory may return nullptr; awakeFromNib runs only on a made screen.
    if (vc)
        vc->awakeFromNib();
    return vc;
}

ViewController *Storyboard::instantiate(const QString &identifier, const QVariantMap &properties) const
{
    ViewController *vc = instantiateViewControllerWithIdentifier(identifier);
    if (!vc)
        return nullptr;
    const QMetaObject *mo = vc->metaObject();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const int index = mo->indexOfProperty(it.key().toLatin1().constData());
        // An unknown property (index -1) and a value the property does not take are both refused.
        if (index < 0 || !mo->property(index).write(vc, it.value())) {
            Log::write(QStringLiteral("%1 cannot take the property '%2'").arg(identifier, it.key()));
            // The half-set screen is deleted, so the caller gets either a fully set screen or
            // nullptr.
            delete vc;
            return nullptr;
        }
    }
    return vc;
}

bool Storyboard::contains(const QString &identifier) const
{
    return m_factories.contains(identifier);
}

QStringList Storyboard::identifiers() const
{
    QStringList ids = m_factories.keys();
    // QHash keys come in no fixed order; sorting gives a stable list.
    std::sort(ids.begin(), ids.end());
    return ids;
}

void Storyboard::registerSegue(const QString &sourceClass, const QString &identifier, const QString &destination,
                               SegueKind kind)
{
    // Class "Foo" with identifier "next" is stored under "Foo/next".
    m_segues.insert(sourceClass + QLatin1Char('/') + identifier, Segue{destination, kind});
}

const Storyboard::Segue *Storyboard::segueFor(const QMetaObject *mo, const QString &identifier) const
{
    for (; mo; mo = mo->superClass()) {
        const auto it = m_segues.constFind(QString::fromLatin1(mo->className()) + QLatin1Char('/') + identifier);
        if (it != m_segues.constEnd())
            return &it.value();
    }
    return nullptr;
}

ViewController *Storyboard::instantiateInitialViewController() const
{
    // With no initial identifier set, this returns nullptr without a log line.
    return m_initial.isEmpty() ? nullptr : instantiateViewControllerWithIdentifier(m_initial);
}
