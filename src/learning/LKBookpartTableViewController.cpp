/*
 * Builds the list model of an album's parts, keeps each row's download status in step with the
 * shared download manager, and routes taps to the reader or to a download. Rows are read from the
 * manager once, when the parts arrive. After that, progress and state reports update the rows
 * matching their url and mark those indices, and a single deferred flush refreshes them. Taps,
 * deletes and reports all find rows by url, so two parts sharing a url change together.
 */
#include "LKBookpartTableViewController.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LearningLists.h"
#include "RVDownloadManager.h"
#include "ScreenHelpers.h"

const LKListModelOf<LKBookpartRow>::Roles &LKBookpartTableViewCell::partRoles()
{
    // One static role table serves every model instance; rows without a part show an empty name
    // and size.
    static const LKListModelOf<LKBookpartRow>::Roles roles{
        {"name", [](const LKBookpartRow &r) { return r.part ? JsonValue::textForm(r.part->name) : QString(); }},
        {"sizeNumber",
         [](const LKBookpartRow &r) { return r.part ? LearningLists::splitSizeText(r.part->size).number : QString(); }},
        {"sizeUnit",
         [](const LKBookpartRow &r) { return r.part ? LearningLists::splitSizeText(r.part->size).unit : QString(); }},
        {"progress", [](const LKBookpartRow &r) { return qBound(0.0, r.progress, 1.0); }},
        {"stateText",
         [](const LKBookpartRow &r) {
             // A complete row reads 下载完成 whatever its state number.
             return r.complete ? QStringLiteral("下载完成")
                               : LKBookpartTableViewController::getTitleWithDownloadState(r.state);
         }},
        {"complete", [](const LKBookpartRow &r) { return r.complete; }},
    };
    return roles;
}

LKBookpartTableViewController::LKBookpartTableViewController(QObject *parent)
    : ViewController(parent),
      m_rows(new LKListModelOf<LKBookpartRow>(LKBookpartTableViewCell::partRoles(), this))
{
}

void LKBookpartTableViewController::setAlbumid(const QString &albumid)
{
    if (albumid == m_albumid)
        return;
    m_albumid = albumid;
    emit albumidChanged();
}

// States 0, 1 and 2 have their own text; any other value, including the row default 3, reads as
// 未下载.
QString LKBookpartTableViewController::getTitleWithDownloadState(int state)
{
    switch (state) {
    case 0: return QStringLiteral("正在下载...");
    case 1: return QStringLiteral("暂停中");
    case 2: return QStringLiteral("下载完成");
    default: return QStringLiteral("未下载");
    }
}

RVDownloadManager &LKBookpartTableViewController::manager() const
{
    return RVDownloadManager::sharedInstance();
}

void LKBookpartTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The album id is sent as a JSON string, and the answer goes to partsArrived.
    LKKDLAPI::bookpartWithParent(QJsonValue(m_albumid), Dispatch::bound(this, [this](const LKList<LKBookPart> &parts) {
                                     partsArrived(parts);
                                 }));
}

void LKBookpartTableViewController::readStatus(LKBookpartRow &row) const
{
    RVDownloadManager &m = manager();
    row.complete = m.isCompletion(row.url);
    row.progress = m.progress(row.url);
    row.state = m.downloadStateWithUrl(row.url);
}

void LKBookpartTableViewController::partsArrived(const LKList<LKBookPart> &parts)
{
    LKList<LKBookpartRow> rows;
    QStringList urls;
    // Rows follow sortedParts' order, and urls collects each non-empty url once, so a shared url
    // is followed a single time.
    for (const auto &part : LearningLists::sortedParts(parts)) {
        auto row = std::make_shared<LKBookpartRow>();
        row->part = part;
        row->url = JsonValue::textForm(part->url);
        readStatus(*row);
        rows << row;
        if (!row->url.isEmpty() && !urls.contains(row->url))
            urls << row->url;
    }
    // Pending indices refer to the old rows, so they are dropped before the new rows replace them.
    m_changedRows.clear();
    m_rows->setRows(rows);
    // Downloads under way (started by an earlier visit) report to this list from now on.
    for (const QString &url : std::as_const(urls))
        follow(url);
}

void LKBookpartTableViewController::follow(const QString &url)
{
    // The progress callback's third argument is ignored; both callbacks carry the url so their
    // reports find the rows.
    manager().follow(url,
                     Dispatch::bound(this, [this, url](qint64 written, qint64 total, double) {
                         progressReported(url, written, total);
                     }),
                     Dispatch::bound(this, [this, url](int state) { stateReported(url, state); }));
}

void LKBookpartTableViewController::didSelectRowAtIndex(int row)
{
    const std::shared_ptr<LKBookpartRow> r = m_rows->at(row);
    if (!r || !r->part)
        return;
    // This asks the manager rather than the row's cached flag, so a file finished since the last
    // report opens in the reader.
    if (manager().isCompletion(r->url)) {
        ScreenHelpers::show(this, kReaderIdentifier, {{QStringLiteral("bookpart"), QVariant::fromValue(r->part)}},
                            ScreenHelpers::HidesTabBar);
        return;
    }
    const QString url = r->url;
    // Hands the url to the manager's download with the same report callbacks that follow uses.
    manager().download(url,
                       Dispatch::bound(this, [this, url](qint64 written, qint64 total, double) {
                           progressReported(url, written, total);
                       }),
                       Dispatch::bound(this, [this, url](int state) { stateReported(url, state); }));
}

bool LKBookpartTableViewController::canDeleteRowAtIndex(int row) const
{
    const std::shared_ptr<LKBookpartRow> r = m_rows->at(row);
    return r && r->complete;
}

bool LKBookpartTableViewController::deleteFileAtRow(int row)
{
    const std::shared_ptr<LKBookpartRow> r = m_rows->at(row);
    if (!r || !manager().isCompletion(r->url))
        return false;
    manager().deleteFile(r->url);
    // Every row with the same url is read again from the manager and refreshed at once, outside
    // the per-frame batching.
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        const std::shared_ptr<LKBookpartRow> other = m_rows->at(i);
        if (other->url == r->url) {
            readStatus(*other);
            m_rows->rowChanged(i);
        }
    }
    return true;
}

void LKBookpartTableViewController::progressReported(const QString &url, qint64 written, qint64 total)
{
    changed(url, [written, total](LKBookpartRow &r) {
        // Example: 512 of 2048 bytes gives 0.25; a total of 0 shows 0.
        r.progress = total > 0 ? double(written) / double(total) : 0.0;
    });
}

void LKBookpartTableViewController::stateReported(const QString &url, int state)
{
    changed(url, [this, state](LKBookpartRow &r) {
        r.state = state;
        // The end of a download: what is on disk now, read once.
        if (state == 2 || state == 3) {
            r.complete = manager().isCompletion(r.url);
            r.progress = manager().progress(r.url);
        }
    });
}

void LKBookpartTableViewController::changed(const QString &url, const std::function<void(LKBookpartRow &)> &update)
{
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        const std::shared_ptr<LKBookpartRow> r = m_rows->at(i);
        if (r->url != url)
            continue;
        update(*r);
        // Indices are collected in a set, so many reports for one row within a frame refresh it
        // only once.
        m_changedRows.insert(i);
    }
    // Only one flush is pending at a time, and a url that matches no row schedules nothing.
    if (m_changedRows.isEmpty() || m_flushScheduled)
        return;
    m_flushScheduled = true;
    Dispatch::after(kFrameMs, this, [this] { refreshChangedRows(); });
}

void LKBookpartTableViewController::refreshChangedRows()
{
    m_flushScheduled = false;
    if (m_changedRows.isEmpty())
        return;
    QList<int> rows = m_changedRows.values();
    // Sorted so that rows are refreshed from top to bottom.
    std::sort(rows.begin(), rows.end());
    m_changedRows.clear();
    for (int row : std::as_const(rows))
        m_rows->rowChanged(row);
}
