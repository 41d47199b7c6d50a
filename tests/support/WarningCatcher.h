/*
 * Collects warnings and worse in a static list while one catcher lives. Every message is still
 * passed on to the handler that was installed before.
 */
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Every warning while it lives (QML's among them), so a view that warns fails.
class WarningCatcher
{
public:
    WarningCatcher() { s_lines.clear(); s_previous = qInstallMessageHandler(&WarningCatcher::handle); }
    ~WarningCatcher() { qInstallMessageHandler(s_previous); }
    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Messages beginning with QStandardPaths are left out of the list but still passed on.
        if (type >= QtWarningMsg && !message.startsWith("QStandardPaths"))
            s_lines << message;
        if (s_previous)
            s_previous(type, context, message);
    }
    // The state is static because a Qt message handler is a plain function. Each new catcher
    // therefore clears whatever an earlier one collected.
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};
