#pragma once
#include <QObject>
#include <QString>
#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class RVDownloadManager;

// The queue of one download: lives in a thread of its own with its own network
// manager. Every step of the download (request, response, data, end, unpacking)
// and the callbacks they make run here, one after another.
class RVDownloadWorker : public QObject
{
    Q_OBJECT
public:
    RVDownloadWorker(RVDownloadManager *manager, const QString &identifier, const QString &url);
    ~RVDownloadWorker() override;

public slots:
    // Starts a ranged request from the package's size on disk, unless one is running.
    void resume();
    // Stops the running request quietly (a pause): nothing is reported.
    void suspend();
    // Ends the queue of a download that was deleted while no request ran.
    void retire();

private:
    void startRequest();
    void onResponse(bool mayAbort);
    void onData();
    void onFinished();
    void completeDownload();
    void endQueue();
    void closeStream();
    void refuse(const QString &why, bool mayAbort);

    RVDownloadManager *m_manager;
    QString m_identifier;
    QString m_url;
    QString m_key;
    QString m_path;
    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    std::shared_ptr<QFile> m_stream;
    qint64 m_total = 0;
    quint64 m_generation = 0;  // counts requests
    bool m_responded = false;
    bool m_accepted = false;
    bool m_pausing = false;
};
