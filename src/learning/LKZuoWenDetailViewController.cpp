#include "LKZuoWenDetailViewController.h"

#include "Dispatch.h"
#include "LKKDLAPI.h"
#include "Platform.h"
#include "Ui.h"

LKZuoWenDetailViewController::LKZuoWenDetailViewController(QObject *parent)
    : CompositionWebPage(parent)
{
    // Whoever opens it (the units list, a search result, a guidance link): a detail screen without the tab bar.
    setHidesBottomBarWhenPushed(true);
}

void LKZuoWenDetailViewController::setPartid(const QString &partid)
{
    if (m_partid == partid)
        return;
    m_partid = partid;
    emit partidChanged();
}

void LKZuoWenDetailViewController::viewDidLoad()
{
    CompositionWebPage::viewDidLoad();
    Platform::analytics().event(QStringLiteral("event_zuowen"));
    LKKDLAPI::article_partWithUnitid(m_partid, Dispatch::bound(this, [this](const std::shared_ptr<Article_part> &part) {
        if (!part)
            return;
        m_part = part;
        showPage(part->name, part->html);
    }));
}
