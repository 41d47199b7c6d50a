#pragma once
#include "LKWebView.h"
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>

// Demonstration for the tour (not in the application): a news article as the
// news detail shows it, server HTML with Chinese text and a picture from the
// sample server in the shared web view, made as tall as its content (+ 10) once
// it has loaded, above the start of the replies. Its link goes nowhere: the
// screen's rule refuses every link.
class WebViewDemoViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen tour")
    Q_PROPERTY(LKWebView *webView READ webView CONSTANT)
    Q_PROPERTY(double headerHeight READ headerHeight NOTIFY loadedChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)
public:
    explicit WebViewDemoViewController(QObject *parent = nullptr);
    LKWebView *webView() const { return m_webView; }
    double headerHeight() const { return m_loaded ? m_webView->contentHeight() + 10 : 1; }
    bool isLoaded() const { return m_loaded; }

    void viewDidLoad() override;

signals:
    void loadedChanged();

private:
    LKWebView *m_webView;
    bool m_loaded = false;
};
