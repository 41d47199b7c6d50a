/*
 * Reports video only for a window whose renderer interface uses an RHI-based graphics API; a null
 * window or interface gives false.
 */
#include "VideoSurface.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

bool VideoSurface::drawsVideo(const QQuickWindow *window)
{
    return window && window->rendererInterface()
        && QSGRendererInterface::isApiRhiBased(window->rendererInterface()->graphicsApi());
}
