#pragma once
#include "LKViewController.h"

#include <QVariant>
#include <QVariantMap>

// A screen standing in, in a screen test, for one that is not built (or not
// under test): made by the storyboard under its identifier, it shows its
// title and keeps the key properties its opener set. It takes the key
// properties the application's screens have (add one here when a screen
// gains another). As a tab root it is a bare one: its tab's title and
// pictures, nothing else. Registered in one line (ScreenHarness::standIn).
class StandInScreen : public LKViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QVariant userid MEMBER userid)
    Q_PROPERTY(QVariant askid MEMBER askid)
    Q_PROPERTY(QVariant picid MEMBER picid)
    Q_PROPERTY(QVariant parentid MEMBER parentid)
    Q_PROPERTY(QVariant newsid MEMBER newsid)
    Q_PROPERTY(QVariant friendid MEMBER friendid)
    Q_PROPERTY(QVariant replyid MEMBER replyid)
    Q_PROPERTY(QVariant albumid MEMBER albumid)
    Q_PROPERTY(QVariant unitid MEMBER unitid)
    Q_PROPERTY(QVariant partid MEMBER partid)
    Q_PROPERTY(QVariant keyword MEMBER keyword)
    Q_PROPERTY(QVariant topic MEMBER topic)
    Q_PROPERTY(QVariant type MEMBER type)
    Q_PROPERTY(QVariant showtext MEMBER showtext)
    Q_PROPERTY(QVariant primary MEMBER primary)
public:
    // tabTitle: for a tab root (its tab's title and pictures); else the identifier is its title.
    explicit StandInScreen(const QString &identifier, const QString &tabTitle = {});
    // Its view and QML type (the test support's QML module), once; before a
    // window shows one.
    static void registerView();
    void awakeFromNib() override;
    QString identifier() const { return m_identifier; }
    // The key properties it was given, by name.
    QVariantMap given() const
    {
        QVariantMap out;
        const QMetaObject &mo = staticMetaObject;
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
            if (const QVariant v = mo.property(i).read(this); v.isValid())
                out.insert(QString::fromLatin1(mo.property(i).name()), v);
        return out;
    }

    QVariant userid, askid, picid, parentid, newsid, friendid, replyid, albumid, unitid, partid, keyword, topic, type,
        showtext, primary;

private:
    QString m_identifier;
    QString m_tabTitle;
};
