#pragma once
// The tests' precompiled header (tests/CMakeLists.txt): TestWaits.h first, as in
// every test source, then the Qt headers most tests include, parsed once for all.
#include "TestWaits.h"

#include <QtTest>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
