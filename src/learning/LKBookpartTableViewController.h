#pragma once
#include "LKListModel.h"
#include "LKModels.h"
#include "ViewController.h"

#include <QSet>
#include <QtQml/qqmlregistration.h>

class RVDownloadManager;

// One row of the parts list: the part and what the downloader last said of it.
struct LKBookpartRow {
    std::shared_ptr<LKBookPart> part;
    QString url;
    double progress = 0;  // the share of the package on disk, 0...1
    int state = 3;        // the download state (RVDownloadState)
    bool complete = false;
};

// The row of a part: its name, its size text (all but the unit orange), the
// download's progress bar and its state text.
class LKBookpartTableViewCell
{
public:
    static const LKListModelOf<LKBookpartRow>::Roles &partRoles();
    static constexpr double kRowHeight = 64;
};

// The parts of one textbook album (`albumid`, set with the title by the opener),
// in ascending order of their integer `partid`. A tap on a complete part opens
// it in the reader; on any other it starts, pauses or resumes its download. A
// complete part's file can be deleted ("删除文件").
//
// The list follows the downloads of its parts from the moment the parts arrive,
// also those started before it was opened, without toggling them. Progress and
// state reports are gathered and shown at most once a frame, and only the rows
// they concern are refreshed (from the reported values, without reading the
// package files again).
class LKBookpartTableViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString albumid READ albumid WRITE setAlbumid NOTIFY albumidChanged)
    Q_PROPERTY(LKListModel *parts READ partsModel CONSTANT)
public:
    static inline const QString kReaderIdentifier = QStringLiteral("PageAppViewController");
    static inline const QString kDeleteTitle = QStringLiteral("删除文件");
    // A displayed frame: reports are shown at most this often.
    static constexpr qint64 kFrameMs = 16;

    explicit LKBookpartTableViewController(QObject *parent = nullptr);

    QString albumid() const { return m_albumid; }
    void setAlbumid(const QString &albumid);
    LKListModel *partsModel() const { return m_rows; }
    LKListModelOf<LKBookpartRow> *rows() const { return m_rows; }

    static QString getTitleWithDownloadState(int state);

    void viewDidLoad() override;
    // The parts' answer: sorted, shown, and their downloads followed.
    void partsArrived(const LKList<LKBookPart> &parts);

    // A tap on a row.
    Q_INVOKABLE void didSelectRowAtIndex(int row);
    // Whether the row offers "删除文件" (its part is complete).
    Q_INVOKABLE bool canDeleteRowAtIndex(int row) const;
    // "删除文件" confirmed: the complete part's files go; false when it is not complete.
    Q_INVOKABLE bool deleteFileAtRow(int row);

    // Whether reports wait to be shown.
    bool hasPendingRefresh() const { return m_flushScheduled; }

signals:
    void albumidChanged();

private:
    RVDownloadManager &manager() const;
    // The row's values as the downloader has them now (reads the package files).
    void readStatus(LKBookpartRow &row) const;
    void follow(const QString &url);
    void progressReported(const QString &url, qint64 written, qint64 total);
    void stateReported(const QString &url, int state);
    void changed(const QString &url, const std::function<void(LKBookpartRow &)> &update);
    void refreshChangedRows();

    QString m_albumid;
    LKListModelOf<LKBookpartRow> *m_rows;
    QSet<int> m_changedRows;
    bool m_flushScheduled = false;
};
