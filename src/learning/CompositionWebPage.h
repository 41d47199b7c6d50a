#pragma once
#include "LKWebView.h"
#include "ViewController.h"

#include <QJsonValue>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the composition page and a unit's writing guidance share: server HTML
// in the screen's web view (no base address, under the navigation bar), and
// the title of the page the server sent. Until an answer comes the page
// stays blank and untitled. Back goes through the navigation bar's own back
// button, where every pushed screen has it.
class CompositionWebPage : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(LKWebView *webView READ webView CONSTANT)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
public:
    LKWebView *webView() const { return m_webView; }
    // A page has been shown and has finished loading.
    bool isLoaded() const { return m_loaded; }

signals:
    void loadedChanged();

protected:
    explicit CompositionWebPage(QObject *parent);

    // The server's page: its HTML in the web view, its name as the title.
    void showPage(const QJsonValue &name, const QJsonValue &html);

private:
    LKWebView *m_webView;
    bool m_loaded = false;
};
