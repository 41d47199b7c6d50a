// The yardstick of the start-up benchmark: a minimal Qt Quick window, started
// like the application (same platform, same --quit-after-first-frame).
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
Window {
    width: 375
    height: 667
    visible: true
    color: "white"
    Text { anchors.centerIn: parent; text: "Kwendalor" }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (QGuiApplication::arguments().contains(QStringLiteral("--quit-after-first-frame")))
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        }, Qt::SingleShotConnection);
    return QGuiApplication::exec();
}
