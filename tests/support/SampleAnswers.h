#pragma once
#include "JsonValue.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

// The sample answers of sample/answers, chosen for a request body the way
// sample/README.md says the sample server chooses them.
class SampleAnswers
{
public:
    explicit SampleAnswers(const QString &sampleDir) : m_dir(sampleDir + QStringLiteral("/answers"))
    {
        m_index = read(QStringLiteral("index.json"));
    }

    // The raw bytes of the answer file for this request body (empty: the "otherwise" answer).
    QByteArray bytesFor(const QJsonObject &request) const
    {
        const QString action = request.value(QStringLiteral("action")).toString();
        const QString by = m_index.value(QStringLiteral("pagedBy")).toObject().value(action).toString();
        if (!by.isEmpty() && request.contains(by)) {
            // A key with pages of its own ("keyedBy"): "<action>.<key>.<page>.json".
            QString prefix = action;
            const QString keyedBy = m_index.value(QStringLiteral("keyedBy")).toObject().value(action).toString();
            if (!keyedBy.isEmpty() && request.contains(keyedBy)) {
                const QString keyed = action + QLatin1Char('.') + JsonValue::textForm(request.value(keyedBy));
                if (!QDir(m_dir).entryList({keyed + QStringLiteral(".*.json")}).isEmpty())
                    prefix = keyed;
            }
            const QByteArray page = file(prefix + QLatin1Char('.') + JsonValue::textForm(request.value(by)) +
                                         QStringLiteral(".json"));
            if (!page.isEmpty())
                return page;
        }
        const QByteArray plain = file(action + QStringLiteral(".json"));
        if (!plain.isEmpty())
            return plain;
        return QJsonDocument(m_index.value(QStringLiteral("otherwise")).toObject()).toJson(QJsonDocument::Compact);
    }
    QJsonObject answerFor(const QJsonObject &request) const
    {
        return QJsonDocument::fromJson(bytesFor(request)).object();
    }
    // Whether a file of this action exists (plain or paged).
    bool hasFileFor(const QString &action) const
    {
        const QStringList names = QDir(m_dir).entryList({action + QStringLiteral(".json"), action + QStringLiteral(".*.json")});
        return !names.isEmpty();
    }
    QJsonObject read(const QString &name) const { return QJsonDocument::fromJson(file(name)).object(); }

private:
    QByteArray file(const QString &name) const
    {
        QFile f(m_dir + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString m_dir;
    QJsonObject m_index;
};
