#pragma once
#include "CompositionWebPage.h"
#include "LKModels.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

// One composition (`partid`, set by the opener before the push): the server's
// HTML page of it ("article_part") with its name as the title. Its links load
// inside the page, as a web view loads web links (other schemes never do).
// Opening it counts the analytics event "event_zuowen". It hides the tab bar
// while on the stack, however it was opened.
class LKZuoWenDetailViewController : public CompositionWebPage
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString partid READ partid WRITE setPartid NOTIFY partidChanged)
public:
    explicit LKZuoWenDetailViewController(QObject *parent = nullptr);

    QString partid() const { return m_partid; }
    void setPartid(const QString &partid);
    // The composition the server sent (nothing until it answers).
    std::shared_ptr<Article_part> part() const { return m_part; }

    void viewDidLoad() override;

signals:
    void partidChanged();

private:
    QString m_partid;
    std::shared_ptr<Article_part> m_part;
};
