#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QQuickWindow>

// Whether a window shows video: pictures go to a VideoOutput only in a window
// drawn through a graphics interface (OpenGL and the like). Qt Quick's software
// renderer (the offscreen platform, which has no OpenGL) cannot draw video, and
// Qt Multimedia 6.4's GStreamer path corrupts the heap within seconds when its
// pictures go to a VideoOutput in such a window; there a movie or a lesson plays
// its sound under a black screen.
namespace VideoSurface {
bool drawsVideo(const QQuickWindow *window);
}

// The same for QML views (the singleton VideoSurface of the module Kwendalor.Ui):
// VideoSurface.drawsVideo(Window.window).
class VideoSurfaceObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VideoSurface)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE bool drawsVideo(QQuickWindow *window) const { return VideoSurface::drawsVideo(window); }
};
