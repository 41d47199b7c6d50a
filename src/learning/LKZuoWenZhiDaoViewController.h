#pragma once
#include "CompositionWebPage.h"
#include "LKModels.h"

#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The writing guidance of one unit (`unitid`, set by the opener before the
// push): the server's HTML page ("article_unit_info") with its name as the
// title. Its web links never load in it: the address, decoded ("+" as a
// blank, percent escapes as UTF-8), is logged, and when it holds "#open-"
// followed by digits the composition of those digits opens
// ("…#open-123/" and "…#open-123" both open 123). Other schemes are refused
// by the web view itself.
class LKZuoWenZhiDaoViewController : public CompositionWebPage
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString unitid READ unitid WRITE setUnitid NOTIFY unitidChanged)
public:
    static inline const QString kCompositionIdentifier = QStringLiteral("LKZuoWenDetailViewController");

    explicit LKZuoWenZhiDaoViewController(QObject *parent = nullptr);

    QString unitid() const { return m_unitid; }
    void setUnitid(const QString &unitid);
    // The guidance the server sent (nothing until it answers).
    std::shared_ptr<Article_unit_info> info() const { return m_info; }

    void viewDidLoad() override;

    // The link rule for a web address the page is about to load: never
    // loads; opens the composition the link names, if any.
    bool webViewShouldStartLoadWithRequest(const QUrl &url);

signals:
    void unitidChanged();

private:
    QString m_unitid;
    std::shared_ptr<Article_unit_info> m_info;
};
