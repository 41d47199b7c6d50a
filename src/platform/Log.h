#pragma once
#include <QString>
#include <functional>

// The one logging function of the application. Every diagnostic line goes
// through Log::write, which removes registered secrets (the application key,
// passwords, the push-link key) before the line reaches any sink.
namespace Log {
void write(const QString &line);
// Registers a secret value: wherever it would appear in a line it is replaced by "***".
void addSecret(const QString &value);
void removeSecret(const QString &value);
QString redact(const QString &line);

// Test support: a sink sees every line after redaction. Returns an id for removeSink.
int addSink(std::function<void(const QString &)> sink);
void removeSink(int id);
}
